/*
 * Checks digests and Base64 against published vectors and against each other's alternative routes:
 * whole input versus pieces, a file versus the same bytes in memory, and encoding followed by
 * decoding. A Digest is fed by Update and read by Finish, which also resets it for the next input.
 * Bad input is expected to throw, with a different exception type for an unknown algorithm, a
 * missing file and malformed Base64.
 */
#include "engine/core/Base64.h"
#include "engine/core/Digest.h"
#include "engine/core/Errors.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

namespace Engine {
namespace {

TEST(DigestTest, KnownVectorsInOnePieceAndInMany) {
    struct Case {
        const char* algorithm;
        const char* hex;
    };
    for (const Case& c :
         {Case{"MD5", "900150983CD24FB0D6963F7D28E17F72"}, Case{"SHA1", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
          Case{"SHA256", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"}}) {
        EXPECT_EQ(ToHexUpper(Digest::Of(c.algorithm, std::string_view("abc"))), c.hex) << c.algorithm;
        Digest pieces(c.algorithm);
        pieces.Update(std::string_view("a"));
        // An empty piece in the middle must leave the running state as it was, so that "a", "" and
        // "bc" still give the digest of "abc".
        pieces.Update(std::string_view(""));
        pieces.Update(std::string_view("bc"));
        EXPECT_EQ(ToHexUpper(pieces.Finish()), c.hex) << c.algorithm << " fed in pieces";
    }
}

TEST(DigestTest, FinishingStartsAFreshDigestAndFilesReadWhole) {
    Digest digest("SHA256");
    // Nothing was fed, so this is the digest of no input. The same object is then used again, and
    // the next result matches "abc" alone only if Finish left no state behind.
    EXPECT_EQ(ToHexLower(digest.Finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Update(std::string_view("abc"));
    EXPECT_EQ(ToHexLower(digest.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    TestSupport::TempFolder folder;
    const std::string big(200000, 'a');  // more than one read of the file
    std::ofstream(folder / "a", std::ios::binary) << big;
    EXPECT_EQ(Digest::OfFile("SHA256", folder / "a"), Digest::Of("SHA256", std::string_view(big)));
    EXPECT_THROW(Digest::OfFile("SHA256", folder / "missing"), std::system_error);
}

TEST(DigestTest, AnUnknownAlgorithmIsNotSupported) { EXPECT_THROW(Digest("NOT-A-DIGEST"), NotSupportedError); }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // The lengths go through every padding form: one left-over byte gives two characters and "==",
    // two give three and "=", and a full group of three gives four with no padding.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"foobar", "Zm9vYmFy"}}) {
        const std::string plain = c.plain;
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), c.encoded);
        EXPECT_EQ(Base64::Decode(c.encoded), bytes) << c.encoded;
    }
    // Zero bytes at the start and the end show that lengths are carried along and nothing stops at
    // a zero; 255 and 128 cover bytes with the top bit set.
    const std::vector<std::uint8_t> binary{0, 255, 128, 10, 0};
    EXPECT_EQ(Base64::Decode(Base64::Encode(binary)), binary);
}

TEST(Base64Test, RefusesTextThatIsNotBase64) {
    // "Zg=" and "Z" are not a multiple of four long, "Zm9v!A==" has a good length but a character
    // outside the alphabet, and "@@@@" has no valid character at all.
    for (const char* bad : {"Zg=", "Z", "Zm9v!A==", "@@@@"}) EXPECT_THROW(Base64::Decode(bad), ArgumentError) << bad;
}

}  // namespace
}  // namespace Engine
