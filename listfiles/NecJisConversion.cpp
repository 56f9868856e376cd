/*
 * Rewrites a JIS-encoded list byte by byte through PC-98 tables chosen by the Cv98 setting,
 * tracking whether a shift sequence has put the text in two-byte mode. The shift codes BAS_KI_CODE
 * and BAS_KO_CODE are written out as ZARO_KI_CODE and ZARO_KO_CODE. Between them, the tables built
 * in TPc98Tables give each single byte or byte pair its output.
 */
#include "listfiles/NecJisConversion.h"

#include <string_view>

#include "listfiles/KanjiShift.h"
#include "listfiles/Pc98CharTables.h"

namespace {

bool shift_at(std::string_view bytes, size_t pos, std::string_view shift)
{
    return bytes.substr(pos, shift.size()) == shift;
}

// The tables are the same for every list, and a list of distinct codes is converted
// one code at a time when it is saved: they are made once for each setting.
struct TPc98Tables {
    explicit TPc98Tables(bool convertPc98)
    {
        ConvertJisToJisInit98CharTable1(&OneByte, convertPc98);
        ConvertJisToJisInit98CharTable2(&TwoByte, convertPc98);
    }
    Pc98OneByteTable OneByte;
    Pc98TwoByteTable TwoByte;
};

const TPc98Tables& pc98_tables(bool convertPc98)
{
    // Both function-local statics are constructed at the first call, whichever setting it asks
    // for, and C++ makes that construction happen only once.
    static const TPc98Tables converted(true);
    static const TPc98Tables kept(false);
    return convertPc98 ? converted : kept;
}

}  // namespace

int64_t ConvertJisToJis(std::string& list, bool convertPc98)
{
    const Pc98OneByteTable& oneByte = pc98_tables(convertPc98).OneByte;
    const Pc98TwoByteTable& twoByte = pc98_tables(convertPc98).TwoByte;

    const std::string_view bytes(list);
    std::string result;
    // This leaves room for a quarter more than the source, the same growth that LoadListText
    // charges its limits for before this call.
    result.reserve(bytes.size() + bytes.size() / 4);
    int64_t replaced = 0;
    bool twoByteMode = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (!twoByteMode) {
            if (shift_at(bytes, pos, BAS_KI_CODE)) {
                result += ZARO_KI_CODE;
                twoByteMode = true;
                pos += BAS_KI_CODE.size();
                continue;
            }
            const std::string& text = oneByte[byte];
            // A byte counts as replaced only when its table entry starts with a different byte; an
            // entry that begins with the byte itself is not counted, however long it is.
            if (static_cast<unsigned char>(text[0]) != byte) ++replaced;
            result += text;
            ++pos;
        } else if (shift_at(bytes, pos, BAS_KO_CODE)) {
            result += ZARO_KO_CODE;
            twoByteMode = false;
            pos += BAS_KO_CODE.size();
        } else if (pos + 1 == bytes.size()) {
            result += static_cast<char>(byte);  // a lone last byte has no partner
            ++pos;
        } else {
            const auto second = static_cast<unsigned char>(bytes[pos + 1]);
            // The pair is looked up as one 16-bit key with the first byte high: bytes 0x24 0x22
            // give 0x2422. A pair the table lacks is copied unchanged and not counted.
            const auto found = twoByte.find(static_cast<uint16_t>(byte << 8 | second));
            if (found != twoByte.end()) {
                result += found->second;
                ++replaced;
            } else {
                result += bytes.substr(pos, 2);
            }
            pos += 2;
        }
    }
    list = std::move(result);
    return replaced;
}
