/*
 * Tests copying, cutting, pasting and duplicating designer objects and bands through the system
 * clipboard, within one designer window and between two windows on separate reports. Window holds
 * a report, its error box and a designer form, and collects the form's messages instead of showing
 * them. Objects are compared by their template text, so every property counts at once. Data in a
 * foreign format, damaged data, data holding nothing and pastes that break a band rule are refused
 * with a reason and leave the document unchanged.
 */
#include "ReportFixtures.h"

#include "designer/TfrDesignClipboard.h"
#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignerForm.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrReport.h"
#include "report/TfrTemplateFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// The template text of one object alone, to compare every property at once.
QByteArray objectBytes(const TfrView *view)
{
    // The clone goes alone on a page and loses its name, because a pasted object is renamed;
    // writing the page as a template turns every other property into bytes to compare.
    TfrPage page;
    std::unique_ptr<TfrView> copy = view->Clone();
    copy->Name.clear();
    page.AddBand(TfrBandType::MasterData, 10)->AddObject(std::move(copy));
    return TfrTemplateFile::Write({&page}, {});
}

// A designer window on its own report: the list template.
struct Window {
    TfrReport report;
    FakeErrorBox box;
    std::unique_ptr<TfrDesignerForm> form;
    QStringList messages;

    explicit Window(bool withBands = true)
    {
        // Test mode points the standard paths at test folders, so the windows do not touch the
        // user's own files.
        QStandardPaths::setTestModeEnabled(true);
        report.SetErrorBox(&box);
        // From the tests below: band 0 is the page header with the "Kopf" object, band 1 the data
        // band with the "Titel" memo, band 2 the page footer.
        if (withBands)
            ReportFixtures::makeListReport(report, 8);
        form = std::make_unique<TfrDesignerForm>(&report);
        // Messages go to the list, so a refusal can be checked without a dialog blocking the test.
        form->ShowMessage = [this](const QString &m) { messages << m; };
    }
    TfrDesignDocument *doc() const { return form->Document(); }
    TfrView *object(int band, int index) const { return report.Page(0)->Band(band)->Object(index); }
};

} // namespace

TEST(TfrDesignClipboard, ObjectsGoIntoASecondWindowWithAllTheirProperties)
{
    Window a, b;
    auto *head = static_cast<TfrMemoView *>(a.object(0, 0));
    head->Font.setBold(true);
    head->FrameSides = TfrFrame::Bottom;
    head->FillColor = QColor(0x80, 0xff, 0x80);
    // The data-band object is selected first; the pasted copies keep this order, as the selection
    // check further down shows.
    a.doc()->SelectObjects({a.object(1, 0), head});
    ASSERT_TRUE(a.form->Copy());
    ASSERT_TRUE(TfrDesignClipboard::CanPaste(QGuiApplication::clipboard()->mimeData()));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("[Titel]")))
        << "other programs get the texts";

    // Pasting goes into the selected band.
    b.doc()->SelectBand(1); // the data band
    ASSERT_TRUE(b.form->Paste());
    ASSERT_EQ(b.report.Page(0)->Band(1)->ObjectCount(), 3);
    TfrView *title = b.object(1, 1);
    TfrView *copiedHead = b.object(1, 2);
    EXPECT_EQ(objectBytes(copiedHead), objectBytes(head));
    // The data band's memo came from a band below the header: its top
    // counts from the header's top, 10 mm band + 5 mm caption lower.
    EXPECT_EQ(title->Rect, a.object(1, 0)->Rect.translated(0, 10 + TfrDesignDocument::CaptionHeight));
    EXPECT_EQ(b.doc()->SelectedObjects(), QList<TfrView *>({title, copiedHead}));
    EXPECT_EQ(title->Name, "Titel1") << "the name was taken in the second report";
    EXPECT_EQ(copiedHead->Name, "Kopf1");
    EXPECT_EQ(b.doc()->UndoStack()->undoText(), "Einfügen");
    EXPECT_TRUE(b.messages.isEmpty());
}

TEST(TfrDesignClipboard, PastingInPlaceStepsAsideAndCutRemoves)
{
    Window w;
    TfrView *head = w.object(0, 0);
    w.doc()->SelectObject(head);
    ASSERT_TRUE(w.form->Copy());
    // Pasting in the window the objects came from moves the copy 2 mm right and 2 mm down.
    ASSERT_TRUE(w.form->Paste());
    TfrView *copy = w.doc()->SelectedObject();
    ASSERT_NE(copy, head);
    EXPECT_EQ(copy->Rect, head->Rect.translated(2, 2)) << "not hidden exactly over the original";
    EXPECT_EQ(copy->Name, "Kopf1");

    // Cut removes the selected copy, leaving only the original in the header band.
    ASSERT_TRUE(w.form->Cut());
    EXPECT_EQ(w.report.Page(0)->Band(0)->ObjectCount(), 1);
    EXPECT_EQ(w.doc()->UndoStack()->undoText(), "Ausschneiden");
    // After the cut the name "Kopf1" is free again, so the copy pasted into the page footer takes
    // it.
    w.doc()->SelectBand(2);
    ASSERT_TRUE(w.form->Paste());
    EXPECT_EQ(w.object(2, 1)->Name, "Kopf1");
}

TEST(TfrDesignClipboard, BandsTravelWithTheirObjectsAndTheBandRulesHold)
{
    // b starts with no bands and gets just a page footer.
    Window a, b(false);
    b.doc()->AddBand(TfrBandType::PageFooter, 5);
    a.doc()->SelectBand(1);
    ASSERT_TRUE(a.form->Copy());
    // The pasted data band is placed before the page footer, by printing order, not at the end.
    ASSERT_TRUE(b.form->Paste());
    ASSERT_EQ(b.report.Page(0)->BandCount(), 2);
    EXPECT_EQ(b.report.Page(0)->Band(0)->Type, TfrBandType::MasterData) << "in printing order";
    EXPECT_EQ(objectBytes(b.object(0, 0)), objectBytes(a.object(1, 0)));

    a.doc()->SelectBand(2); // the page footer: b has one already
    ASSERT_TRUE(a.form->Copy());
    // The refusal leaves b's two bands as they were and gives one message naming the page footer b
    // already has.
    EXPECT_FALSE(b.form->Paste());
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_TRUE(b.messages[0].contains(QStringLiteral("schon einen Seitenfuß"))) << b.messages[0].toStdString();
    EXPECT_EQ(b.report.Page(0)->BandCount(), 2);
}

TEST(TfrDesignClipboard, ForeignOrDamagedDataIsRefusedWithAReason)
{
    Window w;
    QMimeData text;
    text.setText(QStringLiteral("nur Text"));
    // Plain text carries no object format at all.
    auto pasted = TfrDesignClipboard::Paste(*w.doc(), &text);
    EXPECT_FALSE(pasted);
    EXPECT_TRUE(pasted.Reason().contains(QStringLiteral("keine Objekte"))) << pasted.Reason().toStdString();

    QMimeData broken;
    // The object format with cut-off template text counts as damaged.
    broken.setData(TfrDesignClipboard::ObjectsMime, "<ReelReport version=\"1\"><Page><Band");
    pasted = TfrDesignClipboard::Paste(*w.doc(), &broken);
    EXPECT_FALSE(pasted);
    EXPECT_TRUE(pasted.Reason().contains(QStringLiteral("beschädigt"))) << pasted.Reason().toStdString();

    Window empty(false);
    w.doc()->SelectObject(w.object(0, 0));
    // Encode builds the clipboard data from the selection without touching the system clipboard;
    // pasting it into a report without bands is refused and leaves the document unmodified.
    const auto data = TfrDesignClipboard::Encode(*w.doc());
    pasted = TfrDesignClipboard::Paste(*empty.doc(), data.get());
    EXPECT_FALSE(pasted);
    EXPECT_TRUE(pasted.Reason().contains(QStringLiteral("kein Band"))) << pasted.Reason().toStdString();
    EXPECT_FALSE(empty.doc()->Modified());
}

// Data of another program may hold the right format with nothing in it:
// that is refused with a reason like foreign data, and changes nothing.
TEST(TfrDesignClipboard, PayloadsWithNothingInThemAreRefusedWithAReason)
{
    TfrPage bandWithoutObjects;
    bandWithoutObjects.AddBand(TfrBandType::MasterData, 10);
    TfrPage pageWithoutBands;
    // One row per format: objects data holding a band with no objects, and bands data holding a
    // page with no bands.
    const struct {
        const char *what;
        QString mime;
        const TfrPage *page;
    } rows[] = {
        {"objects", TfrDesignClipboard::ObjectsMime, &bandWithoutObjects},
        {"bands", TfrDesignClipboard::BandsMime, &pageWithoutBands},
    };
    for (const auto &r : rows) {
        Window w;
        QMimeData data;
        data.setData(r.mime, TfrTemplateFile::Write({r.page}, {}));
        const auto pasted = TfrDesignClipboard::Paste(*w.doc(), &data);
        EXPECT_FALSE(pasted) << r.what;
        EXPECT_TRUE(pasted.Reason().contains(QStringLiteral("keine Objekte oder Bänder"))) << r.what;
        EXPECT_FALSE(w.doc()->Modified()) << r.what;
    }
}

TEST(TfrDesignClipboard, DuplicatingABandKeepsTheClipboardAndFollowsTheRules)
{
    Window w;
    // Text put on the clipboard first shows that Duplicate copies without going through the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    w.doc()->SelectBand(1); // the data band
    // The copy of the data band goes straight after it, at index 2, and its memo is renamed
    // "Titel1".
    ASSERT_TRUE(w.form->Duplicate());
    ASSERT_EQ(w.report.Page(0)->BandCount(), 4);
    EXPECT_EQ(w.report.Page(0)->Band(2)->Type, TfrBandType::MasterData);
    EXPECT_EQ(w.object(2, 0)->Name, "Titel1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    EXPECT_EQ(w.doc()->UndoStack()->undoText(), "Duplizieren");

    w.doc()->SelectBand(0); // the page header
    // Duplicating the page header is refused, and the one message names it.
    EXPECT_FALSE(w.form->Duplicate());
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains(QStringLiteral("Seitenkopf")));
}
