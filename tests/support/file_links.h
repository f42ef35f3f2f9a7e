#pragma once

// Symbolic links for the tests. QFile::link makes a .lnk shortcut on Windows, which the
// file system takes for a plain file; a symbolic link there needs Developer Mode or the
// privilege to make one, which a user's account may lack.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#endif

namespace lirovan::test {

enum class LinkMade { yes, not_allowed, not_shown_as_a_link };

constexpr char NO_SYMBOLIC_LINKS[] =
    "this account may not make symbolic links (Windows asks for Developer Mode or the "
    "privilege to create them)";
constexpr char LINKS_NOT_SHOWN[] =
    "the system made the symbolic link but shows it as the file it leads to, not as a link "
    "(Wine makes a Unix link, without the reparse point that Windows shows)";

// Makes link a symbolic link to target (which need not exist).
inline LinkMade make_symbolic_link(const QString& target, const QString& link) {
#ifdef Q_OS_WIN
    const QString native_target = QDir::toNativeSeparators(target);
    const QString native_link = QDir::toNativeSeparators(link);
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (QFileInfo(target).isDir()) {
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    }
    const auto* link_name = reinterpret_cast<const wchar_t*>(native_link.utf16());
    if (!CreateSymbolicLinkW(link_name, reinterpret_cast<const wchar_t*>(native_target.utf16()),
                             flags)) {
        return LinkMade::not_allowed;
    }
    const DWORD attributes = GetFileAttributesW(link_name);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        QFile::remove(link);
        return LinkMade::not_shown_as_a_link;
    }
    return LinkMade::yes;
#else
    return QFile::link(target, link) ? LinkMade::yes : LinkMade::not_allowed;
#endif
}

} // namespace lirovan::test

// In a test function: the link, or a skip where the system makes none that it shows as one.
#define LIROVAN_SYMBOLIC_LINK(target, link)                                                        \
    do {                                                                                           \
        switch (lirovan::test::make_symbolic_link((target), (link))) {                             \
        case lirovan::test::LinkMade::yes:                                                         \
            break;                                                                                 \
        case lirovan::test::LinkMade::not_allowed:                                                 \
            QSKIP(lirovan::test::NO_SYMBOLIC_LINKS);                                               \
        case lirovan::test::LinkMade::not_shown_as_a_link:                                         \
            QSKIP(lirovan::test::LINKS_NOT_SHOWN);                                                 \
        }                                                                                          \
    } while (false)
