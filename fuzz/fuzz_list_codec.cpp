// The stored list encoding. Any stored text must decode without harm, and a list decoded from it
// must come back unchanged through the encoder; a list of any items must survive the encoder and
// decoder unchanged, since the rotation and ban list are stored this way.

#include "FuzzInput.h"
#include "settings/store/ListCodec.h"

namespace {

QString shown(const QStringList& items)
{
    QString text;
    for (const QString& item : items)
        text += QLatin1Char('[') + item + QLatin1String("] ");
    return text;
}

void checkRoundTrip(const QStringList& items)
{
    const QString joined = JoinList(items);
    const QStringList back = SplitList(joined);
    FUZZ_CHECK(back == items,
               shown(items) + QLatin1String("-> ") + joined + QLatin1String(" -> ") + shown(back));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes as a stored text, in both of the forms a text can reach the store in.
    const QString latin1 = QString::fromLatin1(FuzzInput::bytes(data, size));
    checkRoundTrip(SplitList(latin1));
    checkRoundTrip(SplitList(FuzzInput::utf16(data, size)));

    // And as a list of items of any content, split at byte 0x1F.
    QStringList items;
    for (const QByteArray& item : FuzzInput::bytes(data, size).split('\x1f'))
        items.append(QString::fromLatin1(item));
    checkRoundTrip(items);
    return 0;
}
