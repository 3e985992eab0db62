/*
 * Holds the JSON coder to exact output, exact error messages and an orderly failure on damaged
 * input. The tests decode into `Sample`, whose fields cover text, numbers at their limits,
 * optionals, an identifier and a dictionary of lists, and `everything` is the one text that fills
 * them all.
 */
#include <Storage/Json.h>
#include <Testing/Testing.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

using namespace lumagrid;

namespace {
// `text` and `whole` must be present in the input; the optional fields may be missing or null, and
// are then left out when written.
struct Sample {
    QString text;
    qint64 whole = 0;
    std::optional<quint64> bits;
    std::optional<quint16> code;
    std::optional<QUuid> id;
    std::optional<QHash<QString, QList<double>>> series;
    bool operator==(const Sample&) const = default;
};

// Written just as the encoder writes it, with keys in field order, no spaces and its own choice of
// escapes, since the round trip is compared byte by byte. The numbers are the lowest `qint64` and
// the highest `quint64` and `quint16`.
const QByteArray everything = R"([{"text":"a\"\\\u000Aé😀","whole":-9223372036854775808,"bits":18446744073709551615,)"
                              R"("code":65535,"id":"0123ABCD-89AB-4CDE-8F01-23456789ABCD",)"
                              R"("series":{"":[],"b:":[0.1,1e+300,-2]}}])";
} // namespace

// The language wants this specialization declared before the first use of `Sample` that would
// instantiate the general template.
template <>
inline constexpr auto json::fields<Sample> =
    json::strict(field("text", &Sample::text), field("whole", &Sample::whole), field("bits", &Sample::bits),
                 field("code", &Sample::code), field("id", &Sample::id), field("series", &Sample::series));

TEST(Json, WritesBackExactlyWhatItRead)
{
    const auto samples = json::decode<QList<Sample>>(everything);
    EXPECT_EQ(json::encode(samples), everything);
    // Qt's parser serves as a second opinion, as a mistake made alike in reading and writing would
    // pass the round trip.
    EXPECT_EQ(QJsonDocument::fromJson(everything)[0]["text"].toString(), samples[0].text);

    // Takes in what the encoder would not write: an unknown key, an escaped letter in a key, a
    // surrogate pair, "\/" and 3.0e1, which comes back as 30.
    const auto loose =
        json::decode<Sample>(R"( { "other": [{"a": [true, null]}, -1.5e3], "te\u0078t": "\ud83d\ude00\/\t",
                                                 "whole": 3.0e1, "bits": null } )");
    EXPECT_EQ(json::encode(loose), R"({"text":"😀/\u0009","whole":30})");
}

TEST(Json, AFailureNamesTheKeyAndTheReason)
{
    // A wrong value is reported as soon as it is read, before any missing key: the fourth input
    // lacks "text" too, but the message names "whole".
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"text":"","whole":1},{"text":""}])", "“[1].whole” could not be read: it is missing."},
        {R"([{"text":null,"whole":1}])", "“[0].text” could not be read: it is missing."},
        {R"([{"text":3}])", "“[0].text” could not be read: a text was expected."},
        {R"([{"whole":1.5}])", "“[0].whole” could not be read: a whole number within range was expected."},
        {R"([{"whole":9223372036854775808}])",
         "“[0].whole” could not be read: a whole number within range was expected."},
        {R"([{"code":65536}])", "“[0].code” could not be read: the number is out of range."},
        {R"([{"id":"0123"}])", "“[0].id” could not be read: it is not an identifier."},
        {R"([{"series":{"b":[1,1e999]}}])", "“[0].series.b[1]” could not be read: the number is out of range."},
        {"[] []", "The data could not be read: the end was expected."},
    };
    for (const auto& [input, message] : cases)
        EXPECT_EQ(failureOf([&] { json::decode<QList<Sample>>(input); }), message);
    EXPECT_THROW(json::encode(std::nan("")), Error);
}

TEST(Json, DamagedInputIsAnErrorAndNeverACrash)
{
    // In a buffer of its exact size, so that reading one byte too far is caught.
    const auto decode = [](const QByteArray& bytes) {
        const std::vector<char> exact(bytes.begin(), bytes.end());
        json::decode<QList<Sample>>(QByteArrayView(exact.data(), qsizetype(exact.size())));
    };
    // Each proper beginning lacks at least the closing bracket, so none of them, the empty one
    // included, may decode.
    for (qsizetype size = 0; size < everything.size(); ++size)
        EXPECT_THROW(decode(everything.left(size)), json::DecodingError);
    // Nesting this deep, under a key that is skipped, would exhaust the stack of a reader that
    // recursed without a limit.
    EXPECT_THROW(decode(R"([{"other":)" + QByteArray(1'000'000, '[')), json::DecodingError);

    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    QRandomGenerator random(1);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes = everything;
        // Changes one to three bytes. Odd rounds put in random ones, even rounds copy another byte
        // of the text, which keeps the result closer to JSON.
        for (int count = 0; count <= round % 3; ++count)
            bytes[random.bounded(bytes.size())] =
                round % 2 ? char(random.generate()) : bytes[random.bounded(bytes.size())];
        // The outcome is not checked, as a changed letter inside a text can still decode.
        failureOf([&] { decode(bytes); });
    }
}
