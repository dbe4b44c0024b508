/*
 * Pins down three codecs for stored records: Base64 text, triple DES with a key made from a
 * phrase, and a small XML document of named 32-bit integers. Each is tried alone, not chained with
 * another. Results are checked against fixed vectors, by decoding what was just encoded, or
 * against a second cipher object. Refused input must yield no result and a reason containing a
 * telling word, so rewording an error message can fail these tests.
 */
#include "platform/storage/Base64.h"
#include "platform/storage/TripleDes.h"
#include "platform/storage/XmlRecord.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace
{

using gh::Base64;
using gh::TripleDes;
using gh::XmlRecord;

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // Rows: bytes, their Base64 text (RFC 4648 test vectors, plus both alphabet extras).
    const std::array<std::pair<std::string, std::string>, 8> rows{{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
    }};
    // The last row's bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which gives both
    // extra characters twice, +/+/.
    for (const auto& [bytes, text] : rows)
    {
        EXPECT_EQ(Base64::encode(bytes), text);
        std::string decoded, error;
        ASSERT_TRUE(Base64::decode(text, decoded, error)) << text << ": " << error;
        EXPECT_EQ(decoded, bytes) << text;
    }
}

// Length is judged before the characters, so Zm9vYmF= with a newline fails for being nine long,
// not for its alphabet. In Zh== the h stands for 33, binary 100001, whose last four bits belong to
// no byte and must be zero; Zg==, with 100000, is the strict spelling.
TEST(Base64, RejectsAnythingButStrictText)
{
    // Rows: text, a word the reason must contain.
    const std::array<std::pair<const char*, const char*>, 9> rows{{
        {"Zm9", "multiple of four"},
        {"Zm9vY", "multiple of four"},
        {"Zm9v\nYmF", "alphabet"},
        {"Zm9vYmF!", "alphabet"},
        {"Zm9vYmF=\n", "multiple of four"},
        {"Zm9 YmFy", "alphabet"},
        {"Zg=a", "alphabet"},
        {"Z===", "alphabet"},
        {"Zh==", "padding bits"},
    }};
    for (const auto& [text, reason] : rows)
    {
        std::string decoded, error;
        EXPECT_FALSE(Base64::decode(text, decoded, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

TEST(TripleDes, KeyIsTheMd5OfThePhrase)
{
    // MD5("abc") from RFC 1321.
    const TripleDes::Key key = TripleDes::deriveKey("abc");
    const std::array<std::uint8_t, 16> expected{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                                0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(key, expected);
}

TEST(TripleDes, KeptContextsGiveTheSameCipherTextEveryCall)
{
    TripleDes cipher("any phrase");
    const std::string plain = "eight by";
    std::string back;
    std::string error;
    const std::string once = cipher.encrypt(plain);
    // Eight bytes fill a block exactly, and padding still adds a whole one.
    ASSERT_EQ(once.size(), 16u);
    EXPECT_EQ(cipher.encrypt(plain), once) << "the kept context must not carry state between calls";
    ASSERT_TRUE(cipher.decrypt(once, back, error)) << error;
    EXPECT_EQ(back, plain);
    // Electronic codebook: equal plaintext blocks give equal cipher blocks.
    const std::string twice = cipher.encrypt(plain + plain);
    EXPECT_EQ(twice.substr(0, 8), twice.substr(8, 8));
}

TEST(TripleDes, PaddingAlwaysAddsOneToEightBytes)
{
    TripleDes cipher("580217#?kpx");
    for (size_t n = 0; n <= 17; ++n)
    {
        const std::string plain(n, 'x');
        const std::string enciphered = cipher.encrypt(plain);
        // The division drops the remainder: 7 bytes give 8, 8 give 16 and 17 give 24.
        EXPECT_EQ(enciphered.size(), 8 * (n / 8 + 1)) << n;
        std::string back, error;
        ASSERT_TRUE(cipher.decrypt(enciphered, back, error)) << n << ": " << error;
        EXPECT_EQ(back, plain);
    }
}

TEST(TripleDes, ATextLikeTheLastOneEnciphersAsIfAfresh)
{
    // The kept cipher re-enciphers only changed blocks; whatever the edit, it must agree with a new one.
    TripleDes kept("580217#?kpx");
    // The fixed seed and plain remainders repeat the same edits on each run, so a failing round
    // can be found again.
    std::mt19937 random(7);
    std::string text = "<SaveState>\n  <gold>0</gold>\n  <completedLevel>3</completedLevel>\n</SaveState>";
    for (int round = 0; round < 2000; ++round)
    {
        // Erasing can empty the text, and a remainder by zero is undefined; position 0 still suits
        // the insertion.
        const size_t at = text.empty() ? 0 : random() % text.size();
        switch (random() % 4)
        {
            case 0: // one byte changes
                if (!text.empty())
                    text[at] = static_cast<char>('0' + random() % 10);
                break;
            case 1: // the text grows (a number gains a digit), shifting every later block
                text.insert(at, 1, static_cast<char>('a' + random() % 26));
                break;
            case 2: // or shrinks
                if (!text.empty())
                    text.erase(at, 1 + random() % 9);
                break;
            default: // or is saved again unchanged
                break;
        }
        // The new object has no earlier text to reuse, which makes it the reference. The kept one
        // builds on its previous round, so the test ends at the first mismatch.
        ASSERT_EQ(kept.encrypt(text), TripleDes("580217#?kpx").encrypt(text)) << "round " << round;
    }
}

TEST(TripleDes, RejectsPartialBlocksAndForeignKeys)
{
    TripleDes mine("580217#?kpx");
    TripleDes other("another phrase");
    std::string back, error;
    // Enciphered text has at least one block even for an empty plaintext, so no bytes at all is
    // refused like a partial block.
    EXPECT_FALSE(mine.decrypt("", back, error));
    EXPECT_NE(error.find("whole number"), std::string::npos) << error;
    EXPECT_FALSE(mine.decrypt(std::string(12, 'a'), back, error));
    EXPECT_NE(error.find("whole number"), std::string::npos) << error;
    // A long text makes a wrongly keyed last block decode to valid padding by chance only rarely; the
    // text is chosen so that it does not.
    EXPECT_FALSE(mine.decrypt(other.encrypt("a record that belongs to someone else"), back, error));
    EXPECT_NE(error.find("padding"), std::string::npos) << error;
}

// The declaration names utf-16 although the string holds single bytes, and the reading test
// expects it to load, so the reader must not take that declaration at its word. The text ends
// without a newline, which the writer has to match.
const std::string kFreshDocument = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                   "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                                   "  <gold>0</gold>\n"
                                   "  <level1Gold>-7</level1Gold>\n"
                                   "</SaveState>";

TEST(XmlRecord, WritesTheDocumentByteForByte)
{
    const std::array<XmlRecord::Field, 2> fields{{{"gold", 0}, {"level1Gold", -7}}};
    EXPECT_EQ(XmlRecord::write("SaveState", fields), kFreshDocument);
}

TEST(XmlRecord, ReadsFieldsByNameAndRejectsWhatIsNotARecord)
{
    // The order here fixes the order of the results: [0] is gold, [1] is level1Gold.
    const std::array<std::string_view, 2> names{"gold", "level1Gold"};
    struct Row
    {
        std::string document;
        std::optional<std::int32_t> gold; // expected (when it loads)
        std::optional<std::int32_t> level1Gold;
        const char* failure; // a word of the reason, or nullptr when it loads
    };
    // In the rows that load, a field that is absent or in another namespace gives no value, and of
    // two with the same name the last wins. ASCII white space around a number is dropped, even
    // when written as &#32;, but a no-break space is not. Character references are resolved, so
    // &#49;2 reads as 12, while declared entities such as &one; spoil the number. A wanted field
    // that is present but unreadable fails the whole read: 2147483648 is one past INT32_MAX.
    const std::vector<Row> rows{
        {kFreshDocument, 0, -7, nullptr},
        {"<SaveState><level1Gold>3</level1Gold><gold>-2147483648</gold></SaveState>", INT32_MIN, 3, nullptr},
        {"<SaveState a='1'><extra>text</extra><gold b='2'> 5\n</gold></SaveState>", 5, std::nullopt, nullptr},
        {"<?xml version='1.0' encoding='utf-16'?><SaveState><gold>+8</gold></SaveState>", 8, std::nullopt, nullptr},
        {"<SaveState><gold>1</gold><gold>2</gold></SaveState>", 2, std::nullopt, nullptr},
        {"<SaveState><x:gold xmlns:x='urn:x'>9</x:gold><gold xmlns='urn:y'>9</gold></SaveState>", std::nullopt,
         std::nullopt, nullptr},
        {"<SaveState><gold>2147483648</gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold>0x10</gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold></gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold>&#49;2</gold><level1Gold>&#x2D;&#x33;</level1Gold></SaveState>", 12, -3, nullptr},
        {"<SaveState><gold>&#32;7&#10;</gold></SaveState>", 7, std::nullopt, nullptr},
        {"<SaveState><gold>&#xA0;7</gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold>&#49</gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold>&lt;1</gold></SaveState>", {}, {}, "32-bit"},
        {"<!DOCTYPE SaveState [<!ENTITY one '1'>]><SaveState><gold>&one;</gold></SaveState>", {}, {}, "32-bit"},
        {"<SaveState><gold><b>1</b></gold></SaveState>", {}, {}, "32-bit"},
        {"<Other><gold>1</gold></Other>", {}, {}, "root"},
        {"<SaveState xmlns='urn:game'><gold>1</gold></SaveState>", {}, {}, "namespace"},
        {"<s:SaveState xmlns:s='urn:game'><gold>1</gold></s:SaveState>", {}, {}, "root"},
        {"<SaveState><gold>1</gold>", {}, {}, "well-formed"},
        {"", {}, {}, "well-formed"},
        {"<!DOCTYPE SaveState [<!ENTITY big 'x'>]><SaveState><gold>&big;</gold></SaveState>", {}, {}, "32-bit"},
    };
    for (const Row& row : rows)
    {
        std::string error;
        const auto values = XmlRecord::read(row.document, "SaveState", names, error);
        if (row.failure)
        {
            EXPECT_FALSE(values) << row.document;
            EXPECT_NE(error.find(row.failure), std::string::npos) << row.document << ": " << error;
            continue;
        }
        ASSERT_TRUE(values) << row.document << ": " << error;
        // Both sides are optionals, so std::nullopt in a row checks that a missing field is
        // reported as absent and not as 0.
        EXPECT_EQ((*values)[0], row.gold) << row.document;
        EXPECT_EQ((*values)[1], row.level1Gold) << row.document;
    }
}

} // namespace
