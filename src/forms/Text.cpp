#include "forms/Text.h"

#include <QStringDecoder>

namespace forms {

QString FromBytes(std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), size);
    // A leading byte-order mark is shown, not dropped: every byte stays visible.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(QByteArrayView(bytes.data(), size));
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), size);
}

std::string ToBytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string ToBytesKeeping(const QString& text, std::string_view original)
{
    if (text == FromBytes(original))
        return std::string(original);
    return ToBytes(text);
}

}  // namespace forms
