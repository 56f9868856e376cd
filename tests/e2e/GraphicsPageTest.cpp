// The graphics screen that kivo-headless --page writes, read back from the PNG file:
// every fixture NAME.bas with a NAME.pixels beside it runs with --page (and the lines
// of its NAME.args, when it has one), and each line "x y RRGGBB" of NAME.pixels names
// a pixel of the 640 by 400 picture and its colour.

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/TestPaths.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

// Fixture programs and their .pixels and .args files are all looked up in this one folder.
const fs::path FIXTURES = test_paths::E2eFixtureDir();

// Pixels are stored row by row, three bytes (red, green, blue) each, so the pixel at (x, y) starts
// at byte (y * width + x) * 3.
struct TPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Reads with libpng's simplified interface. It returns false if the file cannot be opened as a PNG
// or cannot be decoded, and `picture` is then left partly filled.
bool read_png(const fs::path& path, TPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format is set after the header is read and before the buffer is sized, so libpng
    // converts any stored format to 8-bit RGB. PNG_IMAGE_SIZE then counts three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Only the .pixels files decide which fixtures run, and each one needs a NAME.bas beside it. The
// names are sorted so the tests come in a stable order.
std::vector<std::string> page_fixtures()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FIXTURES))
        if (entry.path().extension() == ".pixels") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PageFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PageFixture, ShowsTheExpectedPixels)
{
    const std::string name = GetParam();
    // The process id keeps two test processes that run the same fixture from writing one file.
    const fs::path png = fs::temp_directory_path() / ("kivo-e2e-" + name + "-" + std::to_string(::getpid()) + ".png");
    std::vector<std::string> args{"--page", png.string()};
    // A fixture without a .args file gives a stream that fails at once, so no argument is added.
    // Blank lines are dropped.
    std::ifstream extra(FIXTURES / (name + ".args"));
    for (std::string line; std::getline(extra, line);)
        if (!line.empty()) args.push_back(line);
    args.push_back((FIXTURES / (name + ".bas")).string());
    const THeadlessOutcome outcome = run_headless_process(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    TPicture picture;
    ASSERT_TRUE(read_png(png, picture)) << "no readable PNG at " << png;
    fs::remove(png);
    // The picture must be 640 by 400 before any coordinate is checked, so the bounds asserts below
    // compare against those sizes.
    ASSERT_EQ(picture.width, 640u);
    ASSERT_EQ(picture.height, 400u);

    std::ifstream pixels(FIXTURES / (name + ".pixels"));
    int checked = 0;
    for (std::string line; std::getline(pixels, line);) {
        // Blank lines and lines starting with '#' are notes, not pixels.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint32_t x = 0, y = 0;
        std::string colour;
        ASSERT_TRUE(fields >> x >> y >> colour) << "bad line: " << line;
        ASSERT_LT(x, picture.width) << line;
        ASSERT_LT(y, picture.height) << line;
        // For example, x = 10 and y = 2 start at byte (2 * 640 + 10) * 3 = 3870.
        const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        char got[7];
        // The colour is printed as upper-case hex, so the colours in .pixels must be written in
        // upper case. Six digits and the terminator fill the seven bytes.
        std::snprintf(got, sizeof got, "%02X%02X%02X", p[0], p[1], p[2]);
        EXPECT_EQ(std::string(got), colour) << "pixel (" << x << ", " << y << ") of " << name;
        ++checked;
    }
    // Without this check, a .pixels file with only comments would pass while checking nothing.
    EXPECT_GT(checked, 0) << name << ".pixels names no pixel";
}

INSTANTIATE_TEST_SUITE_P(E2E, PageFixture, ::testing::ValuesIn(page_fixtures()),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) { return testInfo.param; });

}  // namespace
