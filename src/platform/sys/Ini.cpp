#include "platform/sys/Ini.h"

#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

struct Ini::Content
{
    QStringList lines;
    QString eol = QStringLiteral("\r\n");
    bool utf8 = true;
    bool bom = false;
    bool endsWithNewline = true;
};

namespace {

// Name of the section a line opens, or nullopt when it opens none.
std::optional<QString> sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    int close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// Key and value of an entry line; nullopt for blank lines and comments.
std::optional<std::pair<QString, QString>> entryOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::make_pair(t, QString());
    QString value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return std::make_pair(t.left(eq).trimmed(), value);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [begin, end) of a section's body; begin = -1 when absent.
std::pair<int, int> sectionRange(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        auto s = sectionOf(lines[i]);
        if (s && sameName(*s, section)) {
            int end = i + 1;
            while (end < lines.size() && !sectionOf(lines[end]))
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

} // namespace

bool Ini::load(Content &c) const
{
    // A link in the file's place is not the program's file, whoever put it
    // there: it reads as no file, and the next write sets it aside.
    if (QFileInfo(m_iniFile).isSymLink())
        return false;
    QFile f(m_iniFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        c.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Files written by the older program are in the Windows code page.
        text = QString::fromLatin1(bytes);
        c.utf8 = false;
    }
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        c.eol = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    c.endsWithNewline = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    c.lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

bool Ini::save(const Content &c) const
{
    QString text = c.lines.join(c.eol);
    if (!c.lines.isEmpty())
        text += c.eol;
    QByteArray bytes;
    bool latin1 = !c.utf8;
    if (latin1) {
        for (QChar ch : text)
            if (ch.unicode() > 255) {
                latin1 = false;
                break;
            }
    }
    bytes = latin1 ? text.toLatin1() : text.toUtf8();
    if (c.bom)
        bytes.prepend("\xEF\xBB\xBF");
    // The user's data folder may not exist yet when the first window closes.
    QDir().mkpath(QFileInfo(m_iniFile).absolutePath());
    return sys::scriviFile(m_iniFile, bytes);
}

QString Ini::GetItemValue(const QString &strSection, const QString &strItem, const QString &strDefault)
{
    m_itemValue = strDefault;
    Content c;
    if (load(c)) {
        auto [begin, end] = sectionRange(c.lines, strSection);
        for (int i = begin; begin >= 0 && i < end; ++i) {
            auto e = entryOf(c.lines[i]);
            if (e && sameName(e->first, strItem)) {
                m_itemValue = e->second.left(254);
                break;
            }
        }
    }
    return m_itemValue;
}

namespace {

// Puts "item=value" into the section's lines: in place of the item's line,
// or after the section's last entry, or in a new section at the end.
void putEntry(QStringList &lines, const QString &section, const QString &item, const QString &value)
{
    const QString entry = item + QLatin1Char('=') + value;
    auto [begin, end] = sectionRange(lines, section);
    if (begin < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return;
    }
    int lastEntry = begin - 1;
    for (int i = begin; i < end; ++i) {
        auto e = entryOf(lines[i]);
        if (!e)
            continue;
        lastEntry = i;
        if (sameName(e->first, item)) {
            lines[i] = entry;
            return;
        }
    }
    lines.insert(lastEntry + 1, entry);
}

} // namespace

bool Ini::WriteItemValue(const QString &strSection, const QString &strItem, const QString &strValue)
{
    const sys::BloccoDelFile blocco(m_iniFile); // read, changed and written as one, whatever another run does
    Content c;
    load(c); // a missing file is created
    putEntry(c.lines, strSection, strItem, strValue);
    return save(c);
}

bool Ini::WriteItemValues(const QString &strSection, const QList<std::pair<QString, QString>> &items)
{
    const sys::BloccoDelFile blocco(m_iniFile); // read, changed and written as one, whatever another run does
    Content c;
    const bool read = load(c); // a missing file is created
    const QStringList before = c.lines;
    for (const auto &[item, value] : items)
        putEntry(c.lines, strSection, item, value);
    if (read && c.lines == before)
        return true;
    return save(c);
}

void Ini::GetSectionItems(const QString &strSection)
{
    QStringList keys;
    Content c;
    if (load(c)) {
        auto [begin, end] = sectionRange(c.lines, strSection);
        for (int i = begin; begin >= 0 && i < end; ++i)
            if (auto e = entryOf(c.lines[i]))
                keys << e->first;
    }
    m_itemList = keys.join(QLatin1Char(';'));
}

void Ini::GetSections()
{
    QStringList names;
    Content c;
    if (load(c))
        for (const QString &l : std::as_const(c.lines))
            if (auto s = sectionOf(l))
                names << *s;
    m_sectionList = names.join(QLatin1Char(';'));
}

void Ini::GetItemAndValue(const QString &strSection)
{
    QStringList items;
    Content c;
    if (load(c)) {
        auto [begin, end] = sectionRange(c.lines, strSection);
        for (int i = begin; begin >= 0 && i < end; ++i)
            if (auto e = entryOf(c.lines[i]))
                items << e->first + QLatin1Char('=') + e->second;
    }
    m_itemList = items.join(QLatin1Char(';'));
}

bool Ini::WriteSection(const QString &strSection)
{
    const sys::BloccoDelFile blocco(m_iniFile); // read, changed and written as one, whatever another run does
    Content c;
    load(c);
    QStringList entries = m_itemList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto [begin, end] = sectionRange(c.lines, strSection);
    if (begin < 0) {
        c.lines << QLatin1Char('[') + strSection + QLatin1Char(']');
        c.lines += entries;
        return save(c);
    }
    // Keep blank lines and comments that separate this section from the next.
    int stop = end;
    while (stop > begin && !entryOf(c.lines[stop - 1]))
        --stop;
    c.lines.remove(begin, stop - begin);
    for (int i = 0; i < entries.size(); ++i)
        c.lines.insert(begin + i, entries[i]);
    return save(c);
}

bool Ini::DeleteSection(const QString &strSection)
{
    const sys::BloccoDelFile blocco(m_iniFile); // read, changed and written as one, whatever another run does
    Content c;
    if (!load(c))
        return true;
    auto [begin, end] = sectionRange(c.lines, strSection);
    if (begin < 0)
        return true;
    c.lines.remove(begin - 1, end - begin + 1);
    return save(c);
}

bool Ini::DeleteItem(const QString &strSection, const QString &strItem)
{
    const sys::BloccoDelFile blocco(m_iniFile); // read, changed and written as one, whatever another run does
    Content c;
    if (!load(c))
        return true;
    auto [begin, end] = sectionRange(c.lines, strSection);
    for (int i = begin; begin >= 0 && i < end; ++i) {
        auto e = entryOf(c.lines[i]);
        if (e && sameName(e->first, strItem)) {
            c.lines.removeAt(i);
            return save(c);
        }
    }
    return true;
}
