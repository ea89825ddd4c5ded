#include "StashwellUI/Design/ServerText.h"

#include <algorithm>

namespace sw::ServerText {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

bool isDirectionControl(char16_t u) { return (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069); }

// Right-to-left letters (R, AL) and Arabic digits: what a bidirectional line lays out
// against the flow of the text around it.
bool turnsAround(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString shown(const QString &text)
{
    // Most texts are plain: no copy for them.
    const bool controls = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isDirectionControl(c.unicode()); });
    QString kept = text;
    if (controls)
        kept.removeIf([](QChar c) { return isDirectionControl(c.unicode()); });
    bool rightToLeft = false;
    for (qsizetype i = 0; i < kept.size() && !rightToLeft; ++i) {
        char32_t c = kept.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < kept.size() && kept.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), kept.at(++i).unicode());
        rightToLeft = turnsAround(c);
    }
    if (!rightToLeft)
        return kept;
    return QChar(kFirstStrongIsolate) + kept + QChar(kPopIsolate);
}

}  // namespace sw::ServerText
