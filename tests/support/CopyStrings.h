#pragma once

// Readable failure messages for the local copies: a failed comparison prints the copy as JSON.

#include "Offline/CopyTable.h"
#include "Offline/DownloadRefusal.h"
#include "Offline/LocalCopy.h"

#include <QString>
#include <QTest>

namespace sw {

inline char *toString(const LocalCopy &copy) { return QTest::toString(QString::fromStdString(copy.toJson().toJson())); }
inline char *toString(const CopyTable &table) { return QTest::toString(QString::fromStdString(table.toJson().toJson())); }
inline char *toString(const DownloadRefusal &refusal)
{
    static const char *const names[] = {"nothingToDownload", "alreadyOnThisComputer", "alreadyDownloading", "overBudget"};
    QString text = QString::fromLatin1(names[refusal.value().index()]);
    if (const auto *over = refusal.asOverBudget())
        text += QStringLiteral("(needs: %1, free: %2)").arg(over->needs).arg(over->free);
    return QTest::toString(text);
}

}  // namespace sw
