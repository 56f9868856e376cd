// Feeds arbitrary data files to what old listings read them with: the PC-98's item
// reader of INPUT # and LINE INPUT # with the PC-98's text of the bytes, the record layer of
// random files (FIELD and GET over any bytes, PUT of what was read) and the binary
// number forms. The first byte picks the reader, its counts (for INPUT # which items
// are numbers) and whether the file ends at its first Control-Z; the rest is the file.
// Items must come out as valid UTF-8 and give back their bytes in either mode's form; a record read
// and put back must leave the file as it was; CV* of MK* must give the value back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "foundation/Exception.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/files/random/BinaryNumbers.h"
#include "machine/files/random/RandomFiles.h"
#include "machine/text/Pc98Text.h"
#include "machine/vm/VMachine.h"

namespace {

class TFuzzMachine : public TVMachine {
public:
    using TVMachine::InputFromFile;
    using TVMachine::TVMachine;
};

bool valid_utf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::string file_bytes(int fd)
{
    std::string out(static_cast<size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    if (!out.empty() && ::pread(fd, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) std::abort();
    return out;
}

void read_items(TFuzzMachine& machine, TKivoFile& file, uint8_t control, size_t size)
{
    const long wanted = 1 + (control & 0x0F);
    const bool lineMode = (control & 0x40) != 0;
    // Numbers and texts by turns, the first a number when the control byte has 0x10.
    std::vector<bool> numbers(static_cast<size_t>(wanted));
    for (size_t k = 0; k < numbers.size(); ++k) numbers[k] = ((control & 0x10) != 0) == (k % 2 == 0);
    std::vector<std::string> items;
    for (size_t round = 0; round <= size + 1 && !file.Eof(); ++round) {
        const off_t before = file.Position();
        machine.InputFromFile(1, numbers, items, lineMode);
        if (static_cast<long>(items.size()) > wanted) std::abort();
        if (file.Position() <= before && !file.Eof()) std::abort();
        for (const std::string& item : items) {
            // Each mode's form: the text is UTF-8 and gives back the item's bytes.
            for (const TPc98Form form : {TPc98Form::ShiftJis, TPc98Form::DiskJis}) {
                const std::string text = text_of_pc98_bytes(item, form);
                if (!valid_utf8(text) || pc98_bytes_of_text(text, form) != item) std::abort();
            }
        }
    }
    if (!file.Eof()) std::abort();
}

void read_records(int fd, uint8_t control, const std::string& bytes)
{
    TRandomFiles records;
    const int32_t length = 1 + (control & 0x1F);
    records.Opened(0, length);
    std::vector<TRandomFiles::TFieldItem> items;
    for (int k = 0; k < 4; ++k) items.push_back({length / 4, nullptr, k});  // four elements of one variable
    records.Field(0, items);
    const int64_t count = static_cast<int64_t>(bytes.size()) / length + 2;
    for (int64_t record = 1; record <= count; ++record) {
        const auto& fields = records.Get(0, fd, record);
        for (const TRandomFiles::TField& f : fields) {
            const std::string text = records.FieldText(0, f);
            if (text.size() != f.Width) std::abort();
            // Whatever a field holds, the number forms read it without failing.
            binary_numbers::cvi(text);
            binary_numbers::cvs(text);
            binary_numbers::cvd(text);
        }
        // A whole record read and put back changes nothing.
        if (static_cast<size_t>(record * length) <= bytes.size() && !records.Put(0, fd, record)) std::abort();
    }
    if (file_bytes(fd) != bytes) std::abort();
}

void number_forms(const std::string& bytes)
{
    if (const auto i = binary_numbers::cvi(bytes); i && *binary_numbers::cvi(*binary_numbers::mki(*i)) != *i)
        std::abort();
    if (const auto s = binary_numbers::cvs(bytes); s) {
        const auto made = binary_numbers::mks(*s);
        if (!made || *binary_numbers::cvs(*made) != *s) std::abort();
    }
    if (const auto d = binary_numbers::cvd(bytes); d) {
        const auto made = binary_numbers::mkd(*d);
        if (!made || *binary_numbers::cvd(*made) != *d) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TMidCode mid;
    static TBasicRsrc rsrc;
    static TFuzzMachine machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const int fd = ::memfd_create("kivo-fuzz-data-file", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(fd);
        return 0;
    }
    ::lseek(fd, 0, SEEK_SET);
    TKivoFile& file = rsrc.OpenFiles[0];
    file.Adopt(fd);
    file.SetShiftJisData(true);  // as OPEN makes it under the old-listings setting
    // and, FOR INPUT, ending at the first Control-Z
    file.SetEndMark((control & 0x20) != 0 ? TKivoFile::TEndMark::First : TKivoFile::TEndMark::None);
    try {
        if ((control & 0x80) == 0)
            read_items(machine, file, control, bytes.size());
        else
            read_records(fd, control, bytes);
        number_forms(bytes);
    } catch (const TException&) {
        std::abort();  // the file is open and the number good: nothing may fail
    } catch (const TRandomFileError&) {
        std::abort();  // the record length, the fields and the records are all good
    }
    file.Unset();
    return 0;
}
