/*
 * Checks a SHA-256 digest given as lowercase hex, fed whole, byte by byte or from a file. One
 * object serves throughout, so each result also shows that the Finish before it cleared the state.
 */
#include "engine/core/Sha256.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

namespace {

TEST(Sha256Test, KnownDigestsWholeAndInPiecesAndOfAFile) {
    Engine::Sha256 digest;
    EXPECT_EQ(digest.Finish(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Update("abc");
    EXPECT_EQ(digest.Finish(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    for (char c : std::string("abc")) digest.Update(std::string(1, c));
    EXPECT_EQ(digest.Finish(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    TestSupport::TempFolder folder;
    const std::string big(200000, 'a');  // more than one read of the file
    std::ofstream(folder / "a", std::ios::binary) << big;
    // Feeds the same bytes from memory, as the reference for the file digest.
    digest.Update(big);
    EXPECT_EQ(Engine::Sha256::OfFile(folder / "a"), digest.Finish());
    EXPECT_THROW(Engine::Sha256::OfFile(folder / "missing"), std::system_error);
}

}  // namespace
