#pragma once

// Reading and writing one INI file with the rules of the Windows profile
// functions: a section starts with "[Name]", entries are "key=value",
// section and key names match without regard to case, blanks around names
// and values are not part of them. A write changes only the line it concerns:
// every other section, entry, comment and blank line stays as it was. A link
// in the file's place is never followed: it reads as no file, and a write
// sets it aside ("<file>.collegamento-<date>") and makes the file in its place.

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

class Ini
{
public:
    // The file path (IniFile property).
    void setIniFile(const QString &path) { m_iniFile = path; }
    QString IniFile() const { return m_iniFile; }

    // Reads one value into ItemValue (at most 254 characters, as the profile
    // functions deliver) and returns it; strDefault when section or key is absent.
    QString GetItemValue(const QString &strSection, const QString &strItem, const QString &strDefault);
    // The value read by the last GetItemValue.
    QString ItemValue() const { return m_itemValue; }

    // Writes one value; creates the file and the section when absent.
    // False when the file cannot be written (callers of the profile
    // functions never looked at it, but tests may).
    bool WriteItemValue(const QString &strSection, const QString &strItem, const QString &strValue);
    // Writes several values of one section ("key", "value") at once, each
    // as WriteItemValue would, the file written once; a file that already
    // holds them all is not written at all.
    bool WriteItemValues(const QString &strSection, const QList<std::pair<QString, QString>> &items);

    // Key names of a section into ItemList, separated by ";".
    void GetSectionItems(const QString &strSection);
    // Section names of the file into SectionList, separated by ";".
    void GetSections();
    // "key=value" entries of a section into ItemList, separated by ";".
    void GetItemAndValue(const QString &strSection);
    // Replaces the whole content of a section with the "key=value" entries of
    // ItemList (separated by ";").
    bool WriteSection(const QString &strSection);
    bool DeleteSection(const QString &strSection);
    bool DeleteItem(const QString &strSection, const QString &strItem);

    QString ItemList() const { return m_itemList; }
    void setItemList(const QString &v) { m_itemList = v; }
    QString SectionList() const { return m_sectionList; }
    void setSectionList(const QString &v) { m_sectionList = v; }

private:
    struct Content;
    bool load(Content &c) const;
    bool save(const Content &c) const;

    QString m_iniFile;
    QString m_itemList;
    QString m_itemValue;
    QString m_sectionList;
};
