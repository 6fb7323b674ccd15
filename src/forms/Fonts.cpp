/*
 * Maps the two designed families to installed faces through Qt's font substitution table, and
 * builds fonts at a pixel height with a style hint.
 */
#include "forms/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace forms {

namespace {
QString firstInstalled(const QStringList& families, const QString& fallback)
{
    // Candidates are tried in order and matched case-insensitively; the system's general or fixed
    // font is the fallback.
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : families)
        if (installed.contains(f, Qt::CaseInsensitive))
            return f;
    return fallback;
}
}  // namespace

void InstallFontSubstitutes()
{
    // The static flag makes every later call return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString sans = firstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                                        QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    const QString mono = firstInstalled({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")},
                                        QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), mono);
}

QFont DesignFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    // The style hint steers Qt's matching when neither the family nor a substitute is installed.
    if (family == QLatin1String("Lucida Console"))
        font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    else
        font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return font;
}

}  // namespace forms
