// Variable records: shapes, element storage, images and the refused shapes.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "language/UserFuncInfo.h"
#include "language/VarInfo.h"

namespace {

// Copies the first n entries of a raw Dims or Strides array into a vector, so that EXPECT_EQ can
// compare the prefix with a case's expected list and print both when they differ.
std::vector<int32_t> Head(const int32_t* values, size_t n)
{
    return std::vector<int32_t>(values, values + n);
}

// The element index of subscripts as written in the program (A(s1, s2, ...)),
// the way the machine pairs them: the last written with Dims[1].
int32_t ElementIndex(const TVarInfo& v, std::vector<int32_t> written)
{
    // Starts at 1 because element 0 is the scalar's slot. Subscripts are read from the last
    // written, which pairs with Strides[0] = 1. For DIM A(3,5) with Strides {1, 6, 24}, A(2,4)
    // gives 1 + 4*1 + 2*6 = 17.
    int32_t index = 1;
    for (size_t k = 0; k < written.size(); ++k) index += written[written.size() - 1 - k] * v.Strides[k];
    return index;
}

TEST(VarInfo, NewRecordHasNoType)
{
    TVarInfo v;
    EXPECT_EQ(v.VarType, tkUntyped);
    EXPECT_FALSE(v.HasValues());
    EXPECT_TRUE(v.VarName.empty());
    EXPECT_TRUE(v.Images.empty());
}

// A scalar is a shape with no dimensions: Dims[0] = 0 and Strides[0] = 1, so ElemCount comes to
// Strides[0] + 1 = 2.
TEST(VarInfo, FreshScalarOfEachType)
{
    for (const TTokenKind type : {tkInt, tkSingle, tkDouble, tkString}) {
        TVarInfo v;
        v.CreateDefaultNonArray(type);
        EXPECT_EQ(v.Dims[0], 0);
        EXPECT_EQ(v.Strides[0], 1);
        EXPECT_EQ(v.ElemCount, 2);
        EXPECT_EQ(v.VarType, type);
        switch (type) {
        case tkInt:
            ASSERT_NE(v.IntValues(), nullptr);
            EXPECT_EQ(v.IntValues()[0], 0);
            break;
        case tkSingle:
            ASSERT_NE(v.SingleValues(), nullptr);
            EXPECT_EQ(v.SingleValues()[0], 0.0f);
            break;
        case tkDouble:
            ASSERT_NE(v.DoubleValues(), nullptr);
            EXPECT_EQ(v.DoubleValues()[0], 0.0);
            break;
        default:
            ASSERT_NE(v.StringValues(), nullptr);
            EXPECT_EQ(v.StringValues()[0], "");
            break;
        }
        // Only the accessor of its own representation gives the block.
        EXPECT_EQ(v.IntValues() != nullptr, type == tkInt);
        EXPECT_EQ(v.StringValues() != nullptr, type == tkString);
    }
}

// Each row describes one DIM. The record must produce the given Dims and Strides prefixes and
// ElemCount, and map the written subscripts to Element.
struct ShapeCase {
    std::vector<int32_t> Sizes;    // in Dims order (last written subscript first)
    // Dims[0] is the number of dimensions, Dims[1..n] are the sizes and Dims[n+1] is a 0 that ends
    // the list.
    std::vector<int32_t> Dims;     // Dims[0..n+1]
    // Strides[k] is the product of the first k sizes, so Strides[n] is the number of array
    // elements and ElemCount is that number plus one.
    std::vector<int32_t> Strides;  // Strides[0..n]
    int32_t ElemCount;
    std::vector<int32_t> Subscripts;  // as written
    int32_t Element;
};

TEST(VarInfo, DimShapes)
{
    // Sizes are one more than each bound, since subscripts start at 0. DIM A(3,5) gives sizes {6,
    // 4}, Strides {1, 6, 24} and ElemCount 25. The highest subscripts, A(3,5), land on element 24,
    // the last one.
    const ShapeCase cases[] = {
        // DIM A(10)
        {{11}, {1, 11, 0}, {1, 11}, 12, {0}, 1},
        {{11}, {1, 11, 0}, {1, 11}, 12, {10}, 11},
        // DIM A(3,5): the machine takes 6 (last bound) first
        {{6, 4}, {2, 6, 4, 0}, {1, 6, 24}, 25, {2, 4}, 17},
        {{6, 4}, {2, 6, 4, 0}, {1, 6, 24}, 25, {3, 5}, 24},
        // DIM A(0)
        {{1}, {1, 1, 0}, {1, 1}, 2, {0}, 1},
    };
    for (const ShapeCase& c : cases) {
        TVarInfo v;
        v.CreateDefaultNonArray(tkInt);
        ASSERT_TRUE(v.CreateArray(c.Sizes));
        EXPECT_EQ(Head(v.Dims, c.Dims.size()), c.Dims);
        EXPECT_EQ(Head(v.Strides, c.Strides.size()), c.Strides);
        EXPECT_EQ(v.ElemCount, c.ElemCount);
        EXPECT_EQ(ElementIndex(v, c.Subscripts), c.Element);
    }
}

TEST(VarInfo, ImplicitDimKeepsTheScalar)
{
    TVarInfo n;
    n.CreateDefaultNonArray(tkInt);
    n.IntValues()[0] = 7;
    // An implicit DIM of one dimension uses a size of 11: 11 elements plus the scalar slot give
    // ElemCount 12.
    ASSERT_TRUE(n.CreateDefaultArray(1));
    EXPECT_EQ(n.ElemCount, 12);
    EXPECT_EQ(n.IntValues()[0], 7);
    for (int32_t i = 1; i < n.ElemCount; ++i) EXPECT_EQ(n.IntValues()[i], 0);

    TVarInfo s;
    s.CreateDefaultNonArray(tkString);
    s.StringValues()[0] = "kept";
    ASSERT_TRUE(s.CreateDefaultArray(2));
    // Two implicit dimensions give 11*11 = 121 elements plus slot 0, so 122 in all. Element 0
    // keeps the scalar's text and the new elements start empty.
    EXPECT_EQ(Head(s.Dims, 4), (std::vector<int32_t>{2, 11, 11, 0}));
    EXPECT_EQ(s.ElemCount, 122);
    EXPECT_EQ(s.StringValues()[0], "kept");
    EXPECT_EQ(s.StringValues()[121], "");
}

// What the scalar's text is known to be goes with the text: kept with it by DIM and by
// a copy, forgotten when element 0 is made anew.
TEST(VarInfo, TheScalarsAsciiMarkStaysOnlyWithItsText)
{
    TVarInfo s;
    s.CreateDefaultNonArray(tkString);
    EXPECT_FALSE(s.ScalarTextAscii);
    s.StringValues()[0] = "kept";
    s.ScalarTextAscii = true;
    ASSERT_TRUE(s.CreateDefaultArray(1));
    EXPECT_TRUE(s.ScalarTextAscii);
    const TVarInfo copy(s);
    EXPECT_TRUE(copy.ScalarTextAscii);

    // Rebuilding the scalar replaces element 0, so the mark about its text is cleared with it.
    s.CreateDefaultNonArray(tkString);
    EXPECT_EQ(s.StringValues()[0], "");
    EXPECT_FALSE(s.ScalarTextAscii);
    s.ScalarTextAscii = true;
    s.VarType = tkInt;
    // Changing VarType and then calling Create(true) gives an integer block, which cannot keep the
    // old text. The mark is therefore dropped even though keeping was asked for.
    ASSERT_TRUE(s.Create(true));
    EXPECT_FALSE(s.ScalarTextAscii) << "a block of another type keeps no text";
}

TEST(VarInfo, SecondDimStartsOverButKeepsElementZero)
{
    TVarInfo v;
    v.CreateDefaultNonArray(tkDouble);
    v.DoubleValues()[0] = 1.5;
    ASSERT_TRUE(v.CreateArray(std::vector<int32_t>{5}));
    v.DoubleValues()[3] = 9.0;
    v.Images[3] = std::make_shared<TPixelImage>(2, 2);
    // A second DIM of the same variable resets elements 1 and up to zero and clears every stored
    // image. Only element 0 carries over.
    ASSERT_TRUE(v.CreateArray(std::vector<int32_t>{5}));
    EXPECT_EQ(v.DoubleValues()[0], 1.5);
    EXPECT_EQ(v.DoubleValues()[3], 0.0);
    EXPECT_TRUE(v.Images.empty());
}

TEST(VarInfo, CreateKeepsElementZeroOnlyForTheSameRepresentation)
{
    TVarInfo v;
    v.CreateDefaultNonArray(tkInt);
    v.IntValues()[0] = 42;
    v.VarType = tkString;  // the block was made for integers
    // Element 0 is kept only when the old block already has the representation of the new VarType.
    // Here the old block holds integers, so the string block starts with "" and the integer
    // accessor returns null.
    ASSERT_TRUE(v.Create(true));
    ASSERT_NE(v.StringValues(), nullptr);
    EXPECT_EQ(v.StringValues()[0], "");
    EXPECT_EQ(v.IntValues(), nullptr);
}

TEST(VarInfo, UntypedRecordHasNoBlock)
{
    for (const bool keep : {false, true}) {
        TVarInfo v;
        v.CreateDefaultNonArray(tkInt);
        v.VarType = tkUntyped;
        // An untyped record has nothing to allocate, so Create succeeds whether or not it keeps
        // element 0, and leaves no block.
        EXPECT_TRUE(v.Create(keep));
        EXPECT_FALSE(v.HasValues());
        EXPECT_EQ(v.IntValues(), nullptr);
    }
}

TEST(VarInfo, CopyIsIndependent)
{
    TVarInfo source;
    source.VarName = "A$";
    source.CreateDefaultNonArray(tkString);
    ASSERT_TRUE(source.CreateArray(std::vector<int32_t>{3}));
    source.StringValues()[2] = "two";
    auto shared = std::make_shared<TPixelImage>(2, 1);
    shared->Pixels = {0xFF112233u, 0xFF445566u};
    source.Images[0] = shared;
    source.Images[1] = shared;

    TVarInfo copy(source);
    EXPECT_EQ(copy.VarName, "A$");
    EXPECT_EQ(copy.ElemCount, source.ElemCount);
    EXPECT_EQ(copy.StringValues()[2], "two");
    // The copy gets its own string block rather than pointing at the source's, as the checks after
    // the edits below show.
    EXPECT_NE(copy.StringValues(), source.StringValues());
    ASSERT_EQ(copy.Images.size(), 2u);
    EXPECT_NE(copy.Images[0], shared);
    // Each key's image is copied on its own, so two keys that shared one image in the source end
    // up with two distinct images in the copy.
    EXPECT_NE(copy.Images[0], copy.Images[1]) << "shared source images become separate copies";
    EXPECT_EQ(copy.Images[0]->Pixels, shared->Pixels);

    copy.Images[0]->Pixels[0] = 0;
    copy.StringValues()[2] = "changed";
    EXPECT_EQ(shared->Pixels[0], 0xFF112233u);
    EXPECT_EQ(source.StringValues()[2], "two");

    TVarInfo assigned;
    assigned.CreateDefaultNonArray(tkInt);
    // Assignment replaces the target's type and block as well as its values: an integer record
    // becomes a string array.
    assigned = source;
    EXPECT_EQ(assigned.VarType, tkString);
    EXPECT_EQ(assigned.StringValues()[2], "two");
    TVarInfo& alias = assigned;
    assigned = alias;  // self-assignment leaves it whole
    EXPECT_EQ(assigned.StringValues()[2], "two");
}

TEST(VarInfo, ReplacingOneKeyOfASharedImageLeavesTheOther)
{
    TVarInfo v;
    v.CreateDefaultNonArray(tkInt);
    auto taken = std::make_shared<TPixelImage>(1, 1);
    taken->Pixels[0] = 0xFFABCDEFu;
    // The weak pointer shows when the shared image is released, which happens only once no key of
    // Images refers to it.
    std::weak_ptr<TPixelImage> watch = taken;
    v.Images[0] = taken;
    v.Images[1] = taken;
    taken.reset();
    // Replacing key 0 drops only that key's reference. Key 1 still holds the image, so the image
    // stays alive until key 1 is erased.
    v.Images[0] = std::make_shared<TPixelImage>(1, 1);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(v.Images[1]->Pixels[0], 0xFFABCDEFu);
    v.Images.erase(1);
    EXPECT_TRUE(watch.expired());
}

struct RefusedCase {
    const char* What;
    std::vector<int32_t> Sizes;
};

TEST(VarInfo, RefusedShapesLeaveAConsistentScalar)
{
    // Rows: a negative size; 65536*65536 = 2^32 elements, which does not fit in 32 bits; INT32_MAX
    // elements, where adding the scalar slot would pass the limit; 20000*20000 = 400,000,000
    // elements, which fits the count but not the block.
    const RefusedCase cases[] = {
        {"negative size", {3, -1}},
        {"count beyond 32 bits", {65536, 65536}},
        {"count at the 32-bit limit", {std::numeric_limits<int32_t>::max()}},
        {"block too large", {20000, 20000}},
    };
    for (const RefusedCase& c : cases) {
        TVarInfo v;
        v.CreateDefaultNonArray(tkInt);
        v.IntValues()[0] = 5;
        ASSERT_TRUE(v.CreateArray(std::vector<int32_t>{4}));
        v.Images[1] = std::make_shared<TPixelImage>(1, 1);
        EXPECT_FALSE(v.CreateArray(c.Sizes)) << c.What;
        // A refused DIM does not leave the earlier 4-element array behind. It falls back to a
        // scalar with Dims[0] = 0 and ElemCount 2, keeps element 0's value and clears the images.
        EXPECT_EQ(v.Dims[0], 0) << c.What;
        EXPECT_EQ(v.ElemCount, 2) << c.What;
        ASSERT_NE(v.IntValues(), nullptr);
        EXPECT_EQ(v.IntValues()[0], 5) << c.What;
        EXPECT_TRUE(v.Images.empty());
    }
}

// The dispatch loop reads element 0 of any record whose block is not Empty without
// looking at ElemCount: every way a record gets its block leaves that element.
TEST(VarInfo, EveryRecordWithABlockHoldsElementZero)
{
    // An Empty block needs no element; any other kind must have at least one element for the
    // dispatch loop to read.
    const auto holds_element_zero = [](const TVarInfo& v) {
        return v.BlockKind() == TVarInfo::TBlockKind::Empty || v.ElemCount >= 1;
    };
    for (const TTokenKind type : {tkInt, tkSingle, tkDouble, tkString, tkUntyped}) {
        SCOPED_TRACE(static_cast<int>(type));
        TVarInfo v;
        EXPECT_TRUE(holds_element_zero(v));
        v.CreateDefaultNonArray(type);
        EXPECT_TRUE(holds_element_zero(v));
        EXPECT_EQ(v.BlockKind() != TVarInfo::TBlockKind::Empty, type != tkUntyped);
        for (const std::vector<int32_t>& sizes : std::vector<std::vector<int32_t>>{
                 {0}, {1}, {0, 0}, {11}, {3, -1}, {65536, 65536}, {std::numeric_limits<int32_t>::max()}}) {
            // The result is ignored on purpose. Some of these shapes are refused, and the check
            // that follows must hold after a refusal as well as after a success.
            v.CreateArray(sizes);
            EXPECT_TRUE(holds_element_zero(v));
            const TVarInfo copy = v;
            EXPECT_TRUE(holds_element_zero(copy));
        }
        // A stopped build of a string array leaves a scalar.
        static_cast<void>(v.CreateArray(std::vector<int32_t>{1000, 1000}, [] { return true; }));
        EXPECT_TRUE(holds_element_zero(v));
        // Writes an out-of-range dimension count directly into the record. Create refuses it, as
        // DimensionLimit shows, and the record must still hold element 0.
        v.Dims[0] = 1000;
        v.Create(true);
        EXPECT_TRUE(holds_element_zero(v));
    }
}

TEST(VarInfo, DimensionLimit)
{
    TVarInfo v;
    v.CreateDefaultNonArray(tkInt);
    // MAX_DIMS sizes of 1 are accepted. Dims[0] becomes 126 and the ending 0 sits at Dims[127].
    // The product 1 plus the scalar slot gives ElemCount 2.
    EXPECT_TRUE(v.CreateArray(std::vector<int32_t>(TVarInfo::MAX_DIMS, 1)));
    EXPECT_EQ(v.Dims[0], 126);
    EXPECT_EQ(v.Dims[127], 0);
    EXPECT_EQ(v.ElemCount, 2);

    EXPECT_FALSE(v.CreateArray(std::vector<int32_t>(TVarInfo::MAX_DIMS + 1, 1)));
    // Implicit DIMs are refused for 127 dimensions (over the limit), for 0 and negative counts,
    // and for 126 dimensions, whose 11^126 elements cannot be counted.
    EXPECT_FALSE(v.CreateDefaultArray(127));
    EXPECT_FALSE(v.CreateDefaultArray(0));
    EXPECT_FALSE(v.CreateDefaultArray(-1));
    EXPECT_FALSE(v.CreateDefaultArray(126)) << "11^126 elements overflow";

    // Dims written directly past the limit are refused, not read past the end.
    v.Dims[0] = 1000;
    // Create checks Dims[0] against the limit before it reads any sizes, and on refusal it resets
    // Dims[0] to 0.
    EXPECT_FALSE(v.Create(true));
    EXPECT_EQ(v.Dims[0], 0);
    EXPECT_STREQ(TVarInfo::SHAPE_ERROR_KEY, "@Runtime_Err_Subscript_Out_Of_Range@");
}

// A large block of strings is built in steps that ask whether the run is being
// stopped; a stop abandons the block and leaves a scalar with its value.
TEST(VarInfo, StopAbandonsALargeStringArray)
{
    TVarInfo v;
    v.CreateDefaultNonArray(tkString);
    v.StringValues()[0] = "kept";
    const TVarInfo scalar = v;
    int asked = 0;
    const int32_t sizes[] = {1000, 1000};
    // The callback is asked once per step and the build stops at the first true, which here comes
    // on the third call. The check that follows confirms it was asked exactly 3 times.
    EXPECT_FALSE(v.CreateArray(sizes, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(v.Dims[0], 0);
    EXPECT_EQ(v.ElemCount, scalar.ElemCount);
    EXPECT_EQ(v.StringValues()[0], "kept");

    asked = 0;
    // Here the callback would answer true only after 1000 calls, and the build finishes before
    // that, having asked more than once. The result holds 1,000,000 elements plus slot 0.
    ASSERT_TRUE(v.CreateArray(sizes, [&asked] { return ++asked > 1000; }));
    EXPECT_GT(asked, 1);
    EXPECT_EQ(v.ElemCount, 1000 * 1000 + 1);
    EXPECT_EQ(v.StringValues()[0], "kept");
    EXPECT_EQ(v.StringValues()[1000 * 1000], "");
}

TEST(VarInfo, LargeNumericArraysReadAsZeros)
{
    const int32_t sizes[] = {3000, 3000};
    for (TTokenKind type : {tkInt, tkSingle, tkDouble}) {
        TVarInfo v;
        v.CreateDefaultNonArray(type);
        // The callback says stop every time, yet the call succeeds. The last element, index
        // 3000*3000 = 9,000,000, lies within ElemCount 9,000,001 and reads as zero.
        ASSERT_TRUE(v.CreateArray(sizes, [] { return true; })) << "numbers are never built";
        const size_t last = 3000 * 3000;
        switch (type) {
        case tkInt: EXPECT_EQ(v.IntValues()[last], 0); break;
        case tkSingle: EXPECT_EQ(v.SingleValues()[last], 0.0f); break;
        default: EXPECT_EQ(v.DoubleValues()[last], 0.0); break;
        }
    }
}

TEST(UserFuncInfo, CopiesByValue)
{
    TUserFuncInfo f;
    EXPECT_TRUE(f.EntryLabel.empty());
    EXPECT_TRUE(f.Params.empty());
    f.EntryLabel = "@L4";
    f.Params = {"X!", "Y%"};
    f.RetType = tkInt;
    // Copying gives g its own parameter list, so renaming f's first parameter afterwards leaves
    // g's list unchanged.
    TUserFuncInfo g = f;
    f.Params[0] = "Z#";
    EXPECT_EQ(g.Params, (std::vector<std::string>{"X!", "Y%"}));
    EXPECT_EQ(g.EntryLabel, "@L4");
    EXPECT_EQ(g.RetType, tkInt);
}

}  // namespace
