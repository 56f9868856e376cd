// Whether a block's plain codes fit in the room its kind asks (RunRooms.h): their depth
// followed code by code, as their handlers push and pop.

#include <cstdint>

#include "language/TokenKind.h"
#include "machine/runplan/RunPlanner.h"
#include "machine/runplan/RunRooms.h"

namespace {

// The entries above where the codes began, each a variable reference's start marker or
// not; the room never exceeds what one word holds.
class TRoomModel {
public:
    explicit TRoomModel(size_t room) : mRoom(static_cast<int>(room)) {}
    static constexpr size_t MOST_ROOM = 64;

    // Follows one code; false when it goes past the room, or is one the model does not
    // know.
    bool Run(const TVMCode& code)
    {
        const TVMCodeCmd cmd = code.Cmd;
        const bool flag = (code.Operand.Raw & 0xFF) != 0;
        switch (cmd) {
        case vcBLineBegin: return true;
        case vcBPushInt:
        case vcBPushFloat:
        case vcBPushDouble:
        case vcBPushString:
        case vcBPushVar: return Effect(0, 1);
        case vcBPushSpecial: return Push(code.Operand.Long == tkVar);
        case vcBLoadArray: return PopReference() && Effect(0, 1);
        case vcBAssignArray: return Effect(2, 0) && PopReference();
        case vcBCmpFor: return Effect(3, 1);
        case vcBAddFor: return Effect(2, 1);
        case vcBFJmp: return Effect(2, 0);
        case vcBJmp: return Effect(1, 0);
        case vcLen:
        case vcChrDl:
        case vcStrDl:
        case vcHexDl:
        case vcOctDl:
        case vcSpaceDl: return Effect(1, 1);
        case vcLeftDl:
        case vcRightDl: return Effect(2, 1);
        case vcMidDlFunc:
        case vcInstr:
        case vcKinstr: return Effect(flag ? 3 : 2, 1);
        default: break;
        }
        if (const int operands = number_function_operands(cmd); operands != 0) return Effect(operands, 1);
        // The typed operators, binary but for negation and NOT.
        if (cmd >= vcBAddInt && cmd < vcBAddInt + 4 * 20) {
            const auto op = static_cast<TVMOperator>((cmd - vcBAddInt) / 4);
            return op == vopNega || op == vopNot ? Effect(1, 1) : Effect(2, 1);
        }
        return false;
    }

private:
    bool Effect(int pops, int pushes)
    {
        for (int k = 0; k < pops; ++k) Pop();
        for (int k = 0; k < pushes; ++k)
            if (!Push(false)) return false;
        return true;
    }
    bool Push(bool marker)
    {
        if (mDepth >= mRoom) return false;
        if (mDepth >= 0) {
            const uint64_t bit = uint64_t{1} << mDepth;
            mMarkers = marker ? mMarkers | bit : mMarkers & ~bit;
        }
        ++mDepth;
        return true;
    }
    // What lay below the start (the text a join takes) is popped too, and is no marker.
    void Pop() { --mDepth; }
    // The subscripts and the marker below them, which must lie above the start.
    bool PopReference()
    {
        while (mDepth > 0) {
            --mDepth;
            if ((mMarkers >> mDepth) & 1) return true;
        }
        return false;
    }

    int mRoom;
    int mDepth = 0;
    uint64_t mMarkers = 0;
};

}  // namespace

bool TRunPlanner::PlainFits(size_t first, size_t end, size_t room) const
{
    static_assert(LEFT_OFF_ROOM <= TRoomModel::MOST_ROOM, "the model keeps the markers as the bits of a word");
    if (room > TRoomModel::MOST_ROOM) room = TRoomModel::MOST_ROOM;
    TRoomModel model(room);
    for (size_t k = first; k < end; ++k)
        if (!model.Run(mCodes[k])) return false;
    return true;
}
