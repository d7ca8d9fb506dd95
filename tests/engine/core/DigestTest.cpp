#include "engine/core/Base64.h"
#include "engine/core/Digest.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(DigestTest, KnownVectorsInOnePieceAndInMany) {
    struct Case {
        const char* algorithm;
        const char* hex;
    };
    for (const Case& c : {Case{"MD5", "900150983CD24FB0D6963F7D28E17F72"},
                          Case{"SHA1", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
                          Case{"SHA256", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"}}) {
        EXPECT_EQ(ToHexUpper(Digest::Of(c.algorithm, std::string_view("abc"))), c.hex) << c.algorithm;
        Digest pieces(c.algorithm);
        pieces.Update(std::string_view("a"));
        pieces.Update(std::string_view(""));
        pieces.Update(std::string_view("bc"));
        EXPECT_EQ(ToHexUpper(pieces.Finish()), c.hex) << c.algorithm << " fed in pieces";
    }
}

TEST(DigestTest, AnUnknownAlgorithmIsNotSupported) {
    EXPECT_THROW(Digest("NOT-A-DIGEST"), NotSupportedError);
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"foobar", "Zm9vYmFy"}}) {
        const std::string plain = c.plain;
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), c.encoded);
        EXPECT_EQ(Base64::Decode(c.encoded), bytes) << c.encoded;
    }
    const std::vector<std::uint8_t> binary{0, 255, 128, 10, 0};
    EXPECT_EQ(Base64::Decode(Base64::Encode(binary)), binary);
}

TEST(Base64Test, RefusesTextThatIsNotBase64) {
    for (const char* bad : {"Zg=", "Z", "Zm9v!A==", "@@@@"}) EXPECT_THROW(Base64::Decode(bad), ArgumentError) << bad;
}

}  // namespace
}  // namespace Engine
