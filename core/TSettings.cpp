/*
 * Keeps all program settings in an XML file and starts the help. One key table, visitKeys, is
 * walked by KeyReader to fill the TSettings members from the file's "Settings" element, taking
 * each default where a key is missing, and by KeyWriter to build a fresh XmlNode tree, so names,
 * defaults and order stay alike in both directions. SetDefaults runs the reader on a null element,
 * Load runs it on the parsed file, and Save merges the new "Settings" into the old file's other
 * root children before writing through QSaveFile. Free functions hold the global settings object
 * and keep toolbar layouts as child elements with attributes.
 */
#include "core/TSettings.h"

#include "core/AppDir.h"
#include "core/SettingsXml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVariant>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr auto RootName = "Reelstacker"_L1;
constexpr auto SettingsName = "Settings"_L1;
constexpr auto ToolbarsName = "Toolbars"_L1;

// The key table is walked once by a reader and once by a writer, so that
// both always agree on names, defaults and order.
class KeyVisitor
{
public:
    virtual ~KeyVisitor() = default;
    virtual bool writing() const = 0;
    // Runs body inside the child element name of the current element.
    virtual void element(const QString &name, const std::function<void()> &body) = 0;
    virtual void integer(const QString &name, int &member, int def) = 0;
    virtual void boolean(const QString &name, bool &member, bool def) = 0;
    virtual void text(const QString &name, QString &member, const QString &def) = 0;
    // The current element's children, one per entry, each with one attribute.
    virtual void list(const QString &childName, const QString &attribute, QStringList &member) = 0;
    virtual void subtree(const QString &name, QDomElement &member) = 0;
    virtual void folder(int index, TFolder &folder) = 0;

    // Reads or writes a window's width, height and state, each with the caller's default;
    // Properties and Options store only their size and call integer directly.
    void window(TWindowSetting &w, int width, int height, int state)
    {
        integer(u"WindowWidth"_s, w.Width, width);
        integer(u"WindowHeight"_s, w.Height, height);
        integer(u"WindowState"_s, w.State, state);
    }
};

class KeyReader : public KeyVisitor
{
public:
    explicit KeyReader(const QDomElement &settings) : m_current(settings) {}
    bool writing() const override { return false; }
    void element(const QString &name, const std::function<void()> &body) override
    {
        // A missing element reads as one without attributes and children.
        const QDomElement outer = m_current;
        m_current = outer.firstChildElement(name);
        body();
        // The outer element is restored after body, so keys that follow a nested element are
        // looked up in the parent again; without it every later sibling would be read inside the
        // child.
        m_current = outer;
    }
    void integer(const QString &name, int &member, int def) override
    {
        member = SettingsXml::readInt(m_current, name, def);
    }
    void boolean(const QString &name, bool &member, bool def) override
    {
        member = SettingsXml::readBool(m_current, name, def);
    }
    void text(const QString &name, QString &member, const QString &def) override
    {
        member = SettingsXml::readText(m_current, name, def);
    }
    // childName matters only for writing; the reader hands readList just the attribute name.
    void list(const QString &, const QString &attribute, QStringList &member) override
    {
        member = SettingsXml::readList(m_current, attribute);
    }
    void subtree(const QString &name, QDomElement &member) override
    {
        // The member is emptied first, so a missing source leaves an empty layout instead of the
        // one held before.
        XmlEmptyElement(member);
        const QDomElement source = m_current.firstChildElement(name);
        if (source.isNull())
            return;
        QDomDocument owner = member.ownerDocument();
        const QDomNamedNodeMap attributes = source.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            member.setAttribute(a.name(), a.value());
        }
        // Children are imported deep, since nodes of the parsed file belong to another document
        // and must be imported into the member's document before they are appended.
        for (QDomNode child = source.firstChild(); !child.isNull(); child = child.nextSibling())
            member.appendChild(owner.importNode(child, true));
    }
    void folder(int index, TFolder &folder) override { folder.LoadFromXml(m_current, index); }

private:
    QDomElement m_current;
};

class KeyWriter : public KeyVisitor
{
public:
    explicit KeyWriter(XmlNode &settings) : m_current(&settings) {}
    bool writing() const override { return true; }
    void element(const QString &name, const std::function<void()> &body) override
    {
        XmlNode *outer = m_current;
        // Each element call adds a child even when body writes nothing, which is how the empty
        // TitleDisplay element is produced.
        m_current = &outer->AddChild(name);
        body();
        m_current = outer;
    }
    // The default is ignored: the writer always stores the current value, so changing a default
    // never alters a saved value.
    void integer(const QString &name, int &member, int) override
    {
        m_current->SetAttribute(name, QString::number(member));
    }
    void boolean(const QString &name, bool &member, bool) override
    {
        m_current->SetAttribute(name, SettingsXml::boolText(member));
    }
    void text(const QString &name, QString &member, const QString &) override
    {
        m_current->SetAttribute(name, member);
    }
    void list(const QString &childName, const QString &attribute, QStringList &member) override
    {
        // One child per entry in list order; an empty list writes none.
        for (const QString &item : member)
            m_current->AddChild(childName).SetAttribute(attribute, item);
    }
    void subtree(const QString &name, QDomElement &member) override
    {
        XmlNode &node = m_current->AddChild(name);
        // Attributes are written in the order sortedAttributes gives rather than in QDom's map
        // order.
        for (const auto &[attribute, value] : SettingsXml::sortedAttributes(member))
            node.SetAttribute(attribute, value);
        for (QDomNode child = member.firstChild(); !child.isNull(); child = child.nextSibling())
            node.AddDom(child);
    }
    void folder(int index, TFolder &folder) override { folder.SaveToXml(*m_current, index); }

private:
    XmlNode *m_current;
};

// No viewer by default: the program shows its help itself. A viewer the
// user sets still wins.
QString defaultHelpViewer()
{
    // The empty viewer makes ShowHelpContext go straight to the installed help handler.
    return QString();
}

TSettings::HelpHandler &helpHandler()
{
    // One handler for the whole program, built on first use and replaced by SetHelpHandler.
    static TSettings::HelpHandler handler;
    return handler;
}

QString programBaseName()
{
    if (QCoreApplication::instance()) {
        // The settings file is named after the executable, so for "vividReelstacker.exe" the base
        // is "vividReelstacker"; without an application object or with an empty base the fixed
        // name is used.
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!base.isEmpty())
            return base;
    }
    return u"vividReelstacker"_s;
}

} // namespace

// The whole settings file below the element "Settings", in file order.
static void visitKeys(TSettings &s, KeyVisitor &v)
{
    // The obsolete key is only read, never written, so it drops out of the file at the next save.
    if (!v.writing())
        v.element(u"Obsolet"_s, [&] { v.boolean(u"JedeCD"_s, s.ObsoletJedeCD, false); });

    // The order of calls is the order of elements in a saved file; the reader looks keys up by
    // name and does not depend on it.
    v.element(u"Main"_s, [&] {
        v.element(u"MRU"_s, [&] { v.list(u"File"_s, u"Name"_s, s.MRUFiles); });
        v.window(s.MainWindow, 900, 670, 1);
        v.subtree(ToolbarsName, s.MainToolbars);
        v.boolean(u"ShowShortCut"_s, s.ShowShortCut, true);
        v.boolean(u"ShowSuche"_s, s.ShowSuche, true);
        v.boolean(u"ShowIndex"_s, s.ShowIndex, true);
    });
    v.element(u"Export"_s, [&] {
        v.window(s.ExportWindow, 675, 475, 1);
        v.element(u"CSV"_s, [&] {
            v.text(u"Delimiter"_s, s.CsvDelimiter, u";"_s);
            v.text(u"ReplaceDelimiter"_s, s.CsvReplaceDelimiter, u","_s);
            v.boolean(u"ColumnTitles"_s, s.CsvColumnTitles, false);
        });
    });
    v.element(u"Import"_s, [&] {
        v.window(s.ImportWindow, 600, 475, 1);
        v.text(u"CSVDelimiter"_s, s.ImportCsvDelimiter, u";"_s);
    });
    v.element(u"Print"_s, [&] {
        v.window(s.PrintWindow, 750, 480, 1);
        v.integer(u"ReportsListWidth"_s, s.ReportsListWidth, 175);
    });
    v.element(u"Scripts"_s, [&] {
        v.window(s.ScriptsWindow, 750, 550, 1);
        v.subtree(ToolbarsName, s.ScriptToolbars);
        v.boolean(u"WatchViewer"_s, s.ShowWatchViewer, true);
        v.boolean(u"GetPage"_s, s.ShowPagePanel, true);
    });
    v.element(u"Columns"_s, [&] {
        v.window(s.ColumnsWindow, 650, 550, 1);
        for (int n = 0; n < ColumnCount; ++n) {
            // Elements Column0 to Column<ColumnCount-1>; DefaultColumnTitles() needs at least
            // ColumnCount entries, since at(n) gives each default title.
            v.element(u"Column"_s + QString::number(n), [&] {
                TColumnSetting &c = s.Columns[n];
                v.text(u"Title"_s, c.Title, DefaultColumnTitles().at(n));
                v.integer(u"Pos"_s, c.Pos, 0);
                v.integer(u"Width"_s, c.Width, 64);
            });
        }
    });
    v.element(u"Loan"_s, [&] {
        v.window(s.LoanWindow, 650, 550, 1);
        v.integer(u"asgListeHeight"_s, s.LoanListHeight, 220);
        v.integer(u"asgNamenWidth"_s, s.LoanNamesWidth, 220);
        // The eleven widths share one array: ColWidthListe0..4 go to 0..4, ColWidthNamen0..1 to
        // 5..6 and ColWidthAusgeliehen0..3 to 7..10.
        for (int i = 0; i < 5; ++i)
            v.integer(u"ColWidthListe"_s + QString::number(i), s.LoanColWidths[i], 64);
        for (int i = 0; i < 2; ++i)
            v.integer(u"ColWidthNamen"_s + QString::number(i), s.LoanColWidths[5 + i], 64);
        for (int i = 0; i < 4; ++i)
            v.integer(u"ColWidthAusgeliehen"_s + QString::number(i), s.LoanColWidths[7 + i], 64);
    });
    v.element(u"FilmDB"_s, [&] { v.window(s.FilmDBWindow, 650, 550, 1); });
    v.element(u"Properties"_s, [&] {
        v.integer(u"WindowWidth"_s, s.PropertiesWidth, 400);
        v.integer(u"WindowHeight"_s, s.PropertiesHeight, 350);
    });
    v.element(u"Options"_s, [&] {
        v.integer(u"WindowWidth"_s, s.OptionsWidth, 625);
        v.integer(u"WindowHeight"_s, s.OptionsHeight, 450);
        v.element(u"Display"_s, [&] {
            v.text(u"Skin"_s, s.Skin, u"mxskin24.skn"_s);
            v.boolean(u"ShowTipsOnStartup"_s, s.ShowTipsOnStartup, true);
            v.boolean(u"CheckUpdates"_s, s.CheckUpdates, true);
        });
        v.element(u"Files"_s, [&] {
            v.boolean(u"Backup"_s, s.Backup, true);
            v.integer(u"RecentFiles"_s, s.RecentFiles, 5);
            v.element(u"AutoLoad"_s, [&] {
                v.boolean(u"Enabled"_s, s.AutoLoadEnabled, false);
                v.text(u"File"_s, s.AutoLoadFile, QString());
                v.boolean(u"Last"_s, s.AutoLoadLast, false);
            });
        });
        v.element(u"MovieList"_s, [&] {
            // TitleDisplay is written as an empty element and never read.
            if (v.writing())
                v.element(u"TitleDisplay"_s, [] {});
            v.boolean(u"ConfirmDelete"_s, s.ConfirmDelete, true);
            v.boolean(u"ConfirmDeleteLinkedCover"_s, s.ConfirmDeleteLinkedCover, true);
            v.integer(u"Filmnummerierung"_s, s.Filmnummerierung, 0);
        });
        v.element(u"MovieInfo"_s, [&] {
            v.boolean(u"FirstAvailable"_s, s.FirstAvailable, false);
            v.element(u"ImportInfo"_s, [&] {
                v.boolean(u"Size"_s, s.ImportInfoSize, true);
                v.boolean(u"SizeString"_s, s.ImportInfoSizeString, true);
                v.integer(u"SizeUnit"_s, s.ImportInfoSizeUnit, 0);
                v.boolean(u"Resolution"_s, s.ImportInfoResolution, true);
                v.boolean(u"Length"_s, s.ImportInfoLength, false);
                v.boolean(u"FileName"_s, s.ImportInfoFileName, false);
                v.boolean(u"VideoCodec"_s, s.ImportInfoVideoCodec, true);
            });
            v.element(u"Search"_s, [&] { v.list(u"Site"_s, u"Address"_s, s.SearchSites); });
            v.element(u"Lists"_s, [&] {
                v.boolean(u"SameForAll"_s, s.ListsSameForAll, false);
                // Each list gets an element named by ListNames() at the same index, holding its
                // items and flags.
                for (int i = 0; i < ListCount; ++i) {
                    v.element(ListNames().at(i), [&] {
                        TListSetting &l = s.Lists[i];
                        v.list(u"Item"_s, u"Text"_s, l.Items);
                        v.boolean(u"AutoAdd"_s, l.AutoAdd, false);
                        v.boolean(u"Sorted"_s, l.Sorted, true);
                        v.boolean(u"AutoComplete"_s, l.AutoComplete, true);
                        v.boolean(u"UseCatalogValues"_s, l.UseCatalogValues, false);
                    });
                }
            });
        });
        v.element(u"Export"_s, [&] {
            v.text(u"LineBreak"_s, s.LineBreak, u"<br>"_s);
            v.integer(u"ExpFileStyle"_s, s.ExpFileStyle, 0);
            v.text(u"ExpFileExt"_s, s.ExpFileExt, QString());
            v.boolean(u"AddZeroes"_s, s.AddZeroes, false);
            v.boolean(u"CopyPictures"_s, s.CopyPictures, true);
        });
        v.element(u"Folders"_s, [&] {
            v.boolean(u"SameForAll"_s, s.FoldersSameForAll, false);
            // Each folder reads or writes itself below Folders, told its index.
            for (int i = 0; i < FolderCount; ++i)
                v.folder(i, s.Folders[i]);
        });
    });
    // The help viewer differs between platforms, so it is kept with the rest.
    v.element(u"Help"_s, [&] { v.text(u"Viewer"_s, s.HelpViewer, defaultHelpViewer()); });
}

TSettings::TSettings()
{
    // The path comes from SettingsFilePath with the executable's base name.
    FileName = SettingsFilePath(programBaseName());
    // The toolbar elements are created in m_toolbarDoc and hung under its root, so they have an
    // owner document into which the reader's subtree can import nodes.
    MainToolbars = m_toolbarDoc.createElement(ToolbarsName);
    ScriptToolbars = m_toolbarDoc.createElement(ToolbarsName);
    m_toolbarDoc.appendChild(m_toolbarDoc.createElement(u"Toolbars"_s));
    m_toolbarDoc.documentElement().appendChild(MainToolbars);
    m_toolbarDoc.documentElement().appendChild(ScriptToolbars);
    // Defaults come last, because the reader's subtree empties the toolbar elements and needs them
    // to exist.
    SetDefaults();
}

TSettings::~TSettings() = default;

// Reading from an empty element gives every default.
void TSettings::SetDefaults()
{
    KeyReader reader{QDomElement()};
    visitKeys(*this, reader);
    // Folders are reset to default-constructed TFolder afterwards, replacing whatever LoadFromXml
    // produced from the null element.
    for (TFolder &f : Folders)
        f = TFolder();
}

static QString defaultFolderPath(int index)
{
    // Index 3 gets the program directory's Templates folder and 7 its Scripts folder, 5 and 6 the
    // program directory itself, every other index the catalogue directory.
    switch (index) {
    case 3:
        return AppDir() + u"Templates/"_s;
    case 7:
        return AppDir() + u"Scripts/"_s;
    case 5:
    case 6:
        return AppDir();
    default:
        return CatalogDir();
    }
}

void TSettings::Load()
{
    // Cleared first, so a problem reported by an earlier load does not outlive a clean one.
    LoadProblem.clear();
    const QDomDocument doc = SettingsXml::parseFile(FileName, &LoadProblem);
    // The first "Settings" child is used whatever the root is called; when none exists the null
    // element gives every default.
    const QDomElement settings = doc.documentElement().firstChildElement(SettingsName);
    KeyReader reader(settings);
    visitKeys(*this, reader);

    // A stored width below 1, such as 0 or -5, falls back to 175.
    if (ReportsListWidth < 1)
        ReportsListWidth = 175;
    for (int i = 0; i < FolderCount; ++i) {
        TFolder &f = Folders[i];
        // A folder of a non-default kind with no stored path gets its fixed default; index 7, for
        // example, gets the program's Scripts folder.
        if (f.Kind != fkDefault && f.Path.isEmpty())
            f.RememberPath(defaultFolderPath(i));
    }
}

void TSettings::Save()
{
    XmlNode root(RootName);
    // Children of the root other than "Settings" survive, but only under a
    // root of our own name; a foreign root is replaced whole.
    const QDomDocument old = SettingsXml::parseFile(FileName);
    // Only the old root's children are kept; its attributes are not copied, and Format, Version
    // and Date are set anew below.
    const QDomElement oldRoot = old.documentElement();
    // Every "Settings" goes, not only the first: loading reads the first one,
    // so a second one kept here would be read at the next start instead of
    // what is saved now.
    if (!oldRoot.isNull() && oldRoot.tagName() == RootName) {
        for (QDomNode child = oldRoot.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.toElement().tagName() == SettingsName)
                continue;
            root.AddDom(child);
        }
    }
    root.SetAttribute(u"Format"_s, u"20"_s);
    root.SetAttribute(u"Version"_s, u"2.0.0 "_s);
    // The date uses the system locale's short format, so its text depends on the machine that
    // saved.
    root.SetAttribute(u"Date"_s, QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));

    // The new "Settings" is appended after the kept children, so it ends as the root's last child.
    KeyWriter writer(root.AddChild(SettingsName));
    visitKeys(*this, writer);

    // QSaveFile writes to a separate file and replaces FileName only on commit, so a failed write
    // leaves the old settings in place.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(SettingsXml::toFileBytes(root));
    file.commit();
}

void TSettings::ShowFormHelp(const QObject *form) const
{
    if (!form)
        return;
    // A window without the property yields an invalid QVariant, whose toInt() gives 0 as the
    // context.
    ShowHelpContext(form->property("HelpContext").toInt());
}

bool TSettings::ShowHelpContext(int context) const
{
    // The command line is split honouring quotes before the placeholders are replaced: with viewer
    // -c %d "%s", context 12 and HelpFile "C:/a b/h.chm" the arguments are "-c", "12" and "C:/a
    // b/h.chm".
    QStringList arguments = QProcess::splitCommand(HelpViewer);
    if (!arguments.isEmpty()) {
        const QString program = arguments.takeFirst();
        for (QString &a : arguments) {
            a.replace(u"%d"_s, QString::number(context));
            a.replace(u"%s"_s, HelpFile);
        }
        // When the viewer cannot be started, control falls through to the handler.
        if (QProcess::startDetached(program, arguments))
            return true;
    }
    const HelpHandler &handler = helpHandler();
    // Without an installed handler no help is shown and the answer is false.
    return handler ? handler(context, HelpFile) : false;
}

void TSettings::SetHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

namespace {
std::unique_ptr<TSettings> &globalSettings()
{
    // Owns the settings object; SetSettings replaces it, which destroys the previous one.
    static std::unique_ptr<TSettings> s;
    return s;
}

// Toolbar and value names become element and attribute names; a name that
// XML cannot hold would make the whole settings file unreadable, so such a
// value is not stored.
bool isXmlName(const QString &name)
{
    // A name must start with an ASCII letter or underscore, followed by letters, digits, dots,
    // underscores or hyphens: "Main_Bar" passes, "Main Bar" and "1Bar" do not.
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9._-]*$"_s);
    return re.match(name).hasMatch();
}

QDomElement toolbarChild(const QString &toolbarName, QDomElement &element, bool create)
{
    QDomElement child = element.firstChildElement(toolbarName);
    // With create false a missing child gives a null element; with create true a new one is
    // appended to element.
    if (child.isNull() && create)
        child = element.appendChild(element.ownerDocument().createElement(toolbarName)).toElement();
    return child;
}
}

TSettings *Settings() { return globalSettings().get(); }

TSettings *SetSettings(std::unique_ptr<TSettings> settings)
{
    globalSettings() = std::move(settings);
    return globalSettings().get();
}

int XmlReadPositionInt(const QString &toolbarName, const QString &valueName, int defaultValue,
                       const QDomElement &element)
{
    // Reading never creates the toolbar child; a missing one gives the caller's default.
    const QDomElement child = element.firstChildElement(toolbarName);
    if (child.isNull())
        return defaultValue;
    return SettingsXml::readInt(child, valueName, defaultValue);
}

QString XmlReadPositionString(const QString &toolbarName, const QString &valueName,
                              const QString &defaultValue, const QDomElement &element)
{
    const QDomElement child = element.firstChildElement(toolbarName);
    if (child.isNull())
        return defaultValue;
    return SettingsXml::readText(child, valueName, defaultValue);
}

void XmlWritePositionString(const QString &toolbarName, const QString &valueName,
                            const QString &value, QDomElement element)
{
    // A null element or an unusable name writes nothing and reports nothing.
    if (element.isNull() || !isXmlName(toolbarName) || !isXmlName(valueName))
        return;
    // setAttribute replaces an earlier value of the same name.
    toolbarChild(toolbarName, element, true).setAttribute(valueName, value);
}

void XmlWritePositionInt(const QString &toolbarName, const QString &valueName, int value,
                         QDomElement element)
{
    // Integers are stored as their decimal text.
    XmlWritePositionString(toolbarName, valueName, QString::number(value), element);
}

void XmlEmptyElement(QDomElement element)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    const QDomNamedNodeMap attributes = element.attributes();
    // Names are collected first because removing attributes while walking the live attribute map
    // would shift the indices and skip some.
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).toAttr().name());
    for (const QString &n : names)
        element.removeAttribute(n);
}
