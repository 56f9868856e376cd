// Renumbers arbitrary list text where its numbers may repeat or stand out of order,
// with the setting and the answers taken from the input's first bytes: whatever the
// text, nothing may crash; without the setting the run order is not asked about; a
// renumbering not
// done leaves the text as it was; one done where the lines stand keeps the count of
// lines and its Control-Z stand-ins; one that keeps the run leaves a list whose numbers
// only increase, as the run reads them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/ListCodes.h"
#include "document/ListQuestions.h"
#include "session/ControlZReading.h"
#include "session/LineOrder.h"
#include "session/RenumberOtherSetting.h"
#include "session/RenumberRunOrder.h"

namespace {

int32_t read_value(const uint8_t* data, size_t size, size_t at)
{
    int32_t value = 0;
    for (size_t i = 0; i < 2 && at + i < size; ++i) value = value * 256 + data[at + i];
    return value;
}

// The Control-Z stand-ins of `text`: Renumber keeps every one.
std::ptrdiff_t control_z_stand_ins(const std::string& text)
{
    const std::string standIn = list_code_text(0x1A);
    std::ptrdiff_t count = 0;
    for (size_t at = text.find(standIn); at != std::string::npos; at = text.find(standIn, at + standIn.size())) ++count;
    return count;
}

// Answers the question on lines only the other setting reads (two buttons) with
// `goOn`, and the run order's (three) with `runOrder`, counting those.
class TFuzzAsker : public TListAsker {
public:
    TFuzzAsker(bool goOn, int32_t runOrder) : mGoOn(goOn), mRunOrder(runOrder) {}
    int32_t Ask(const TListQuestion& question) override
    {
        if (question.Buttons.size() == 2) return mGoOn ? OTHER_SETTING_RENUMBER : OTHER_SETTING_CANCEL;
        ++RunOrderQuestions;
        return mRunOrder;
    }
    void ShowError(const std::string&) override {}
    int32_t RunOrderQuestions = 0;

private:
    bool mGoOn;
    int32_t mRunOrder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t newLine = read_value(data, size, 0);
    const int32_t oldLine = read_value(data, size, 2);
    const int32_t step = read_value(data, size, 4);
    const uint8_t choice = size > 6 ? data[6] : 0;
    const bool oldListings = (choice & 4) == 0;
    const int32_t answer = choice % 3;
    const size_t skip = std::min<size_t>(size, 7);
    const std::string list(reinterpret_cast<const char*>(data) + skip, size - skip);

    TFuzzAsker asker((choice & 8) == 0, answer);
    std::string text = list;
    const TRenumbered result = renumber_keeping_run(text, newLine, oldLine, step, oldListings, asker);
    const bool asked = asker.RunOrderQuestions > 0;
    if (asked && !oldListings) std::abort();
    if (!result.Done && text != list) std::abort();
    const bool inPlace = !asked || answer == RUN_ORDER_KEEP_EVERY_LINE;
    if (result.Done && inPlace &&
        std::count(text.begin(), text.end(), '\n') != std::count(list.begin(), list.end(), '\n'))
        std::abort();
    if (result.Done && inPlace && control_z_stand_ins(text) != control_z_stand_ins(list)) std::abort();
    if (result.Done && asked && answer == RUN_ORDER_KEEP_THE_RUN &&
        check_line_order(TControlZReading(text).Text()).Any())
        std::abort();
    return 0;
}
