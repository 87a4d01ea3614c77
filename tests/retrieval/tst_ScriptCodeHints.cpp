// The script editor's reading of the code around the cursor: parameter hints
// below a call being typed, and web addresses marked in the text.
#include "ScriptingTestSupport.h"

#include "pascal/PascalSignatures.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptCodeHints.h"
#include "retrieval/ScriptHostSignatures.h"
#include "retrieval/TScriptEditor.h"
#include "retrieval/TfrmScripting.h"

#include <QApplication>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {
// Signature lookup handed to CallAtCursor. A name with a qualifier (the part before a dot) is
// looked up as a method. A bare name is looked up first among the host routines, then among the
// system routines.
QString known(const QString &qualifier, const QString &name)
{
    if (!qualifier.isEmpty())
        return PascalSignatures::method(qualifier, name);
    const QString host = ScriptHostSignature(name);
    return host.isEmpty() ? PascalSignatures::routine(name) : host;
}

// Text of the parameter at the given argument position, or "-" when ParameterSpan reports none
// with a negative start; the span is [first, second).
QString spanText(const QString &signature, int argument)
{
    const auto span = ParameterSpan(signature, argument);
    return span.first < 0 ? QStringLiteral("-") : signature.mid(span.first, span.second - span.first);
}
} // namespace

TEST(ScriptCodeHints, TheCallAndArgumentAtTheCursor)
{
    // text is what precedes the cursor, argument is the 0-based position of the argument being
    // typed, and parameter is the text expected to be marked.
    struct Case {
        const char *text;
        const char *name; // "" when no hint
        int argument;
        const char *parameter;
    } cases[] = {
        {"  ShowMessage(", "ShowMessage", 0, "const Msg: string"},
        {"SetField(fieldTitel, ", "SetField", 1, "Value: string"},
        {"SetField(fieldTitel, Trim(s", "Trim", 0, "S: string"},
        {"StringReplace(GetField(2), ", "StringReplace", 1, "OldPattern: string"},
        {"SetField(fieldTitel, (1 + 2) * (3 ", "SetField", 1, "Value: string"},
        {"ShowMessage('a, b', ", "ShowMessage", 1, "-"},
        {"ShowMessage('a, (b", "ShowMessage", 0, "const Msg: string"},
        {"x := Copy(s,\r\n  2, ", "Copy", 2, "Count: Integer"},
        {"List.Add(", "Add", 0, "const S: string"},
        {"raise Exception.Create(", "Create", 0, "const Msg: string"},
        {"ShowMessage('x');", "", -1, ""},
        {"ShowMessage('x') ", "", -1, ""},
        {"// SetField(", "", -1, ""},
        {"{ SetField( } ", "", -1, ""},
        {"Unbekannt(", "", -1, ""},
        {"if (a ", "", -1, ""},
    };
    // The innermost open call wins, and commas or brackets inside string literals or nested
    // brackets do not count. An argument past the last parameter marks nothing ("-"), and line
    // breaks do not end a call. A qualifier names a method (List.Add, Exception.Create). Closed
    // calls, calls inside comments, unknown names and a bare bracket give no hint.
    for (const Case &c : cases) {
        const TCallAtCursor call = CallAtCursor(QString::fromLatin1(c.text), known);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(call.Name, QString::fromLatin1(c.name));
        // An empty expected name means no hint at all, so only Valid() is checked.
        if (!*c.name) {
            EXPECT_FALSE(call.Valid());
            continue;
        }
        ASSERT_TRUE(call.Valid());
        EXPECT_EQ(call.Argument, c.argument);
        EXPECT_EQ(spanText(call.Signature, call.Argument), QString::fromLatin1(c.parameter));
        // NameStart is the index of the routine's name in the typed text.
        EXPECT_EQ(QString::fromLatin1(c.text).mid(call.NameStart, call.Name.size()), call.Name);
    }
    // The styler's MessageDlg text ends in "): Integer);": its parameters end
    // at the first bracket that closes.
    const QString dlg = QStringLiteral("MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                                       "HelpCtx: Longint): Integer);");
    // The parameter list ends at the first closing bracket, so HelpCtx is argument 3 and argument
    // 4 finds nothing, although a second ")" follows.
    EXPECT_EQ(spanText(dlg, 3), QStringLiteral("HelpCtx: Longint"));
    EXPECT_EQ(spanText(dlg, 4), QStringLiteral("-"));
    // A signature with no bracket has no parameters to mark.
    EXPECT_EQ(spanText(QStringLiteral("Randomize;"), 0), QStringLiteral("-"));
}

TEST(ScriptCodeHints, WebAddressesInALine)
{
    struct Case {
        const char *line;
        QStringList found;
    } cases[] = {
        {"s := GetPage('http://www.example.org/suche?q=' + t);", {"http://www.example.org/suche?q="}},
        {"{ siehe https://example.org/a_b-c.html. }", {"https://example.org/a_b-c.html"}},
        {"Url := \"www.example.com/x\", FTP://host/p", {"www.example.com/x", "FTP://host/p"}},
        {"httpx := 'nichts'; wwwx", {}},
    };
    for (const Case &c : cases) {
        const QString line = QString::fromLatin1(c.line);
        QStringList found;
        for (const auto &span : WebAddressSpans(line))
            found << line.mid(span.first, span.second - span.first);
        EXPECT_EQ(found, c.found) << c.line;
    }
}

// Every routine the engine knows has its line: the host routines the script
// window registers, the system library's routines.
TEST(ScriptCodeHints, EveryKnownRoutineHasASignature)
{
    SetFrmMessageBox(nullptr);
    TfrmScripting window;
    // A bare TPascalScripter gives the system names. Everything the window's scripter adds beyond
    // those, apart from field constants and memPage, counts as a host routine. Sixteen are
    // expected, each with a host signature.
    const QStringList bare = TPascalScripter().completionNames();
    int hostRoutines = 0;
    for (const QString &name : window.Scripter->completionNames()) {
        if (bare.contains(name) || name.startsWith(QLatin1String("field")) || name == QLatin1String("memPage"))
            continue;
        ++hostRoutines;
        EXPECT_FALSE(ScriptHostSignature(name).isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(hostRoutines, 16);
    for (const QString &name : bare) {
        // constants and classes have no parameter list
        static const QStringList plain = {"True", "False", "MaxInt", "Unassigned", "TObject", "Exception",
                                          "TStringList", "TStrings"};
        // exception classes: E followed by a capital (EAbort, EConvertError)
        const bool exceptionClass = name.size() > 1 && name[0] == u'E' && name[1].isUpper();
        // Names with the mt, mb, mr and dup prefixes are skipped along with the constants and
        // classes; every other system name must have a routine signature.
        if (plain.contains(name) || exceptionClass || name.startsWith(QLatin1String("mt")) || name.startsWith(QLatin1String("mb"))
            || name.startsWith(QLatin1String("mr")) || name.startsWith(QLatin1String("dup")))
            continue;
        EXPECT_FALSE(PascalSignatures::routine(name).isEmpty()) << name.toStdString();
    }
}

namespace {
// A shown scripting window with its editor and Scintilla control. The fake message box is
// registered before the window is built and cleared after the window is gone.
struct EditorWindow {
    FakeMessageBox box;
    std::unique_ptr<TfrmScripting> window;
    QsciScintilla *memo = nullptr;
    TScriptEditor *editor = nullptr;
    EditorWindow()
    {
        SetFrmMessageBox(&box);
        window = std::make_unique<TfrmScripting>();
        window->show();
        window->resize(749, 550);
        window->ActionAnzeigeEditorExecute();
        editor = window->Editor;
        memo = editor->memScript;
        // Focus goes to the editor so the key clicks below reach it; processEvents lets the show,
        // resize and focus take effect first.
        memo->setFocus();
        QApplication::processEvents();
    }
    ~EditorWindow()
    {
        // The window is destroyed first, while the fake box is still registered, and only then is
        // the box cleared.
        window.reset();
        SetFrmMessageBox(nullptr);
    }
    // Types as the user does; a line break is the Return key.
    void type(const QString &text)
    {
        // Each '\n' becomes a Return key press rather than typed text, so line breaks go through
        // the editor's own key handling.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines[i]);
        }
    }
    // Scintilla reports a nonzero value while a call tip is on screen.
    bool tipShown() const { return memo->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0; }
    // The parameter the editor's current hint marks, as text, or "-" when none is marked.
    QString marked() const
    {
        return spanText(editor->ParamHint.Signature, editor->ParamHint.Argument);
    }
};
} // namespace

TEST(ScriptCodeHints, TypingACallShowsItsParametersWithTheCurrentOneMarked)
{
    EditorWindow w;
    // The opening bracket alone brings up the tip with the first parameter marked. The closing
    // bracket typed next hides it and leaves no valid hint.
    w.type(QStringLiteral("begin\n  ShowMessage("));
    EXPECT_TRUE(w.tipShown());
    EXPECT_EQ(w.editor->ParamHint.Signature, QStringLiteral("ShowMessage(const Msg: string);"));
    EXPECT_EQ(w.marked(), QStringLiteral("const Msg: string"));
    w.type(QStringLiteral("'Hallo')"));
    EXPECT_FALSE(w.tipShown());
    EXPECT_FALSE(w.editor->ParamHint.Valid());

    // A host routine: the marking moves on with each ",".
    w.type(QStringLiteral(";\n  SetField("));
    EXPECT_TRUE(w.tipShown());
    EXPECT_EQ(w.editor->ParamHint.Signature, QStringLiteral("SetField(Field: Integer; Value: string);"));
    EXPECT_EQ(w.marked(), QStringLiteral("Field: Integer"));
    // After "fieldTitel, " the mark moves on to the second parameter.
    w.type(QStringLiteral("fieldTitel, "));
    EXPECT_EQ(w.marked(), QStringLiteral("Value: string"));
    // Inside a nested call the inner routine is shown, after it the outer
    // one again.
    w.type(QStringLiteral("GetPage("));
    EXPECT_EQ(w.editor->ParamHint.Name, QStringLiteral("GetPage"));
    EXPECT_EQ(w.marked(), QStringLiteral("URL: string"));
    w.type(QStringLiteral("'x')"));
    EXPECT_TRUE(w.tipShown());
    EXPECT_EQ(w.editor->ParamHint.Name, QStringLiteral("SetField"));
    // Leaving the call with the cursor hides the hint.
    QTest::keyClick(w.memo, Qt::Key_Up);
    EXPECT_FALSE(w.tipShown());

    // The styler's MessageDlg line, as written there.
    QTest::keyClick(w.memo, Qt::Key_End);
    // Three commas make this argument 3, HelpCtx, as in the signature check of the first test.
    w.type(QStringLiteral("\n  MessageDlg('a', mtInformation, [mbOK], "));
    EXPECT_EQ(w.editor->ParamHint.Signature,
              QStringLiteral("MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                             "HelpCtx: Longint): Integer);"));
    EXPECT_EQ(w.marked(), QStringLiteral("HelpCtx: Longint"));
}

TEST(ScriptCodeHints, WebAddressesInTheScriptAreBlueAndUnderlined)
{
    EditorWindow w;
    // Non-ASCII letters before the address ("Süd") and inside it ("ä") make character positions
    // and byte positions differ.
    const QString text = QStringLiteral("begin\n  // Quelle: Süd\n  s := GetPage('https://example.org/ä?q=' + t);\nend.\n");
    w.editor->SetText(text);
    QApplication::processEvents();
    const long lineStart = w.memo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2L);
    const QString line = w.memo->text(2);
    // Scintilla positions are UTF-8 byte offsets, so a character index in the line is turned into
    // lineStart plus the UTF-8 length of the text before it.
    auto at = [&](qsizetype index) {
        return lineStart + long(line.left(index).toUtf8().size());
    };
    // The address runs from "https" up to, but not including, the closing quote, so [from, to)
    // should be marked.
    const qsizetype from = line.indexOf(QStringLiteral("https"));
    const qsizetype to = line.indexOf(QStringLiteral("' +"));
    for (int indicator : {TScriptEditor::AddressUnderlineIndicator, TScriptEditor::AddressColourIndicator}) {
        auto value = [&](long pos) {
            return w.memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), pos);
        };
        // Both ends are checked from inside and from outside: the first and last characters carry
        // value 1, and the characters just before and just after carry 0.
        EXPECT_EQ(value(at(from)), 1) << indicator;
        EXPECT_EQ(value(at(to - 1)), 1) << indicator;
        EXPECT_EQ(value(at(from - 1)), 0) << indicator;
        EXPECT_EQ(value(at(to)), 0) << indicator;
        // Scintilla keeps colours as 0xBBGGRR: pure blue.
        EXPECT_EQ(w.memo->SendScintilla(QsciScintillaBase::SCI_INDICGETFORE, static_cast<unsigned long>(indicator)),
                  0xFF0000L);
    }
    // The underline indicator draws a plain line; the colour indicator recolours the text itself.
    EXPECT_EQ(w.memo->SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE,
                                    static_cast<unsigned long>(TScriptEditor::AddressUnderlineIndicator)),
              long(QsciScintillaBase::INDIC_PLAIN));
    EXPECT_EQ(w.memo->SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE,
                                    static_cast<unsigned long>(TScriptEditor::AddressColourIndicator)),
              long(QsciScintillaBase::INDIC_TEXTFORE));

    // An address removed again loses its marks.
    w.editor->SetText(QStringLiteral("begin\nend.\n"));
    QApplication::processEvents();
    EXPECT_EQ(w.memo->SendScintilla(QsciScintillaBase::SCI_INDICATOREND,
                                    static_cast<unsigned long>(TScriptEditor::AddressUnderlineIndicator), 0L),
              0);
}
