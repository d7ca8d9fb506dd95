/*
 * This test writes small files of hand-made MP4 boxes, next to two real clips, and asks
 * IndexPlaceOf() whether the moov box comes before or after mdat. Anything without a clear answer,
 * even a missing file, must give Unknown.
 */
#include "app/content/ClipIndex.h"
#include "support/TempFolder.h"
#include "tests/app/content/TestClips.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ContentTests {
namespace {

using App::Content::IndexPlace;
using App::Content::IndexPlaceOf;

TEST(ClipIndexTest, TheIndexIsFoundInFrontOfThePicturesOrAfterThem) {
    TestSupport::TempFolder folder;
    MakeTestClip(folder / "camera.mp4", {.seconds = 0.5});
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::filesystem::path file;
        IndexPlace place;
    };
    // The s suffix keeps the zero bytes, where a plain literal would end at the first one. A size
    // field of 1 means that a 64-bit size follows the type. The split after \x10 stops the f of
    // ftyp from being read as another hex digit.
    const Case cases[] = {
        {"moved to the front", std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4", IndexPlace::First},
        {"as a camera writes it", folder / "camera.mp4", IndexPlace::End},
        {"a 64-bit box size", write("large.mp4", "\0\0\0\1mdat\0\0\0\0\0\0\0\x18........\0\0\0\x08moov"s), IndexPlace::End},
        {"no index", write("noindex.mp4", "\0\0\0\x10" "ftypisom....\0\0\0\x08mdat"s), IndexPlace::Unknown},
        {"a box shorter than its header", write("short.mp4", "\0\0\0\x03moov"s), IndexPlace::Unknown},
        {"not an MP4 file", write("notes.mp4", "just some text, not boxes"), IndexPlace::Unknown},
        {"empty", write("empty.mp4", ""), IndexPlace::Unknown},
        {"missing", folder / "missing.mp4", IndexPlace::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(IndexPlaceOf(c.file), c.place) << c.name;
}

}  // namespace
}  // namespace ContentTests
