// The designer's undo history: every kind of editing step goes back to the
// saved template byte for byte and forward again to what it made.
#include "ReportFixtures.h"

#include "designer/TfrDesignClipboard.h"
#include "designer/TfrDesignDocument.h"
#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "report/TfrShapeView.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMimeData>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The list template with a picture and a line besides its memos, read from
// its own bytes so that the saved form is the reference.
struct SavedTemplate {
    // The report under design, with the fake error box attached first so that any load error in
    // the constructor is reported to the fake box.
    TfrReport report;
    FakeErrorBox box;
    // The reference bytes that each test compares SaveToData against. Steps that first set up a
    // new saved state overwrite them.
    QByteArray saved;
    // Built last, after the reload, so the document starts from the loaded template with an empty
    // history.
    std::unique_ptr<TfrDesignDocument> doc;

    SavedTemplate()
    {
        report.SetErrorBox(&box);
        ReportFixtures::makeListReport(report, 6);
        report.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Titel")};
        // Band 1 is the data band. The picture is appended there and is later reached as object(1,
        // 1).
        TfrBand *data = report.Page(0)->Band(1);
        auto pic = std::make_unique<TfrPictureView>();
        pic->Name = QStringLiteral("Cover");
        pic->Rect = QRectF(160, 0, 20, 6);
        pic->Memo = QStringList{QStringLiteral("[Cover]")};
        // Real pixels give the picture something to save, so removing it changes the saved bytes.
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::red);
        pic->Picture = image;
        data->AddObject(std::move(pic));
        // Saving, loading and saving again must give the same bytes. Without that, no undo could
        // be expected to reach saved exactly.
        saved = report.SaveToData();
        EXPECT_TRUE(report.LoadFromData(saved));
        EXPECT_EQ(report.SaveToData(), saved) << "the fixture must survive its own round trip";
        doc = std::make_unique<TfrDesignDocument>(&report);
    }
    // Looks the object up at call time by band and position. After a step reorders or moves
    // objects, the same indices can name a different object.
    TfrView *object(int band, int index) const { return report.Page(0)->Band(band)->Object(index); }
};

// One editing step of the table below: a label for test output, the undo text expected on top of
// the history, and the edit itself.
struct StepCase {
    const char *what;
    QString name; // as the history names it
    std::function<void(TfrDesignDocument &, SavedTemplate &)> step;
};

// Found by googletest through argument-dependent lookup, so a failing case is printed by its label
// alone.
void PrintTo(const StepCase &c, std::ostream *os) { *os << c.what; }

class UndoEachStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(UndoEachStep, GoesBackToTheSavedBytesAndForwardAgain)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    GetParam().step(doc, t);
    // The undoText check below relies on this extra Commit not adding a second entry after steps
    // that already committed.
    doc.Commit(); // gestures commit at their end; a direct call may leave it pending
    const QByteArray changed = t.report.SaveToData();
    // ASSERT so that a step that did nothing stops here, instead of making every undo check below
    // fail as well.
    ASSERT_NE(changed, t.saved) << "the step changed nothing";
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.UndoStack()->undoText(), GetParam().name);

    doc.Undo();
    EXPECT_EQ(t.report.SaveToData(), t.saved);
    // Undo back to the saved bytes must also clear the modified mark, since that is the clean
    // state.
    EXPECT_FALSE(doc.Modified()) << "back at the saved state";
    doc.Redo();
    EXPECT_EQ(t.report.SaveToData(), changed);
    EXPECT_TRUE(doc.Modified());
}

// Each case runs on its own fresh SavedTemplate, so the band and object indices always refer to
// the template as loaded.
const StepCase kSteps[] = {
    {"add band", "Band einfügen", [](TfrDesignDocument &d, SavedTemplate &) { d.AddBand(TfrBandType::MasterFooter, 7); }},
    {"delete band", "Band löschen", [](TfrDesignDocument &d, SavedTemplate &) { d.DeleteBand(1); }},
    {"band height", "Bandhöhe ändern", [](TfrDesignDocument &d, SavedTemplate &) { d.SetBandHeight(0, 22); }},
    {"band type", "Bandart ändern",
     [](TfrDesignDocument &d, SavedTemplate &) { d.SetBandType(1, TfrBandType::MasterHeader); }},
    {"add object", "Objekt einfügen",
     [](TfrDesignDocument &d, SavedTemplate &) { d.AddObject(TfrViewKind::Line, 1, QRectF(0, 5, 190, 0)); }},
    {"delete objects", "Löschen",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         // Two objects are deleted in one call and must become one entry named Löschen.
         d.SelectObjects({t.object(1, 0), t.object(1, 1)});
         d.DeleteSelection();
     }},
    {"move selection onto another band", "Verschieben",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObjects({t.object(1, 0), t.object(1, 1)});
         // BeginMove records where the selection started. Moving down by 9 carries both objects
         // past the data band's bottom.
         d.BeginMove();
         d.MoveSelectionBy(QPointF(3, 9)); // below the data band: into the footer
         d.Commit(QStringLiteral("Verschieben"));
     }},
    {"resize selection", "Größe ändern",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(0, 0));
         d.BeginMove();
         // Not committed here, so the bare Commit in the test body must still give the entry the
         // name Größe ändern.
         d.ResizeSelectionBy(QSizeF(-20, 1.5));
     }},
    {"align", "Ausrichten",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         // The two objects come from different bands, data and header.
         d.SelectObjects({t.object(1, 1), t.object(0, 0)});
         d.Align(TfrDesignAlignment::TAlign::Right);
     }},
    {"to front", "In den Vordergrund",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(1, 0));
         d.BringToFront();
     }},
    {"to back", "In den Hintergrund",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(1, 1));
         d.SendToBack();
     }},
    {"duplicate", "Duplizieren",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObjects({t.object(1, 0), t.object(1, 1)});
         d.Duplicate();
     }},
    {"paste objects", "Einfügen",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(1, 1));
         // The copied picture is encoded first. Band 0 is selected before pasting, so the paste is
         // made with a band and not the copied object selected.
         const auto data = TfrDesignClipboard::Encode(d);
         d.SelectBand(0);
         EXPECT_TRUE(TfrDesignClipboard::Paste(d, data.get()));
     }},
    {"paste band", "Einfügen",
     [](TfrDesignDocument &d, SavedTemplate &) {
         // A band that may be there twice (the long history changes types).
         for (int i = 0; i < d.CurrentPage()->BandCount(); ++i)
             if (!TfrDesignDocument::IsSingleBand(d.CurrentPage()->Band(i)->Type)) {
                 // The first band that may appear twice is copied and pasted once, and the case
                 // ends there.
                 d.SelectBand(i);
                 const auto data = TfrDesignClipboard::Encode(d);
                 EXPECT_TRUE(TfrDesignClipboard::Paste(d, data.get()));
                 return;
             }
     }},
    {"cut", "Ausschneiden",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(2, 0));
         // Deleting with the cut's name stands for the delete half of a cut. No clipboard is
         // involved.
         d.DeleteSelection(QStringLiteral("Ausschneiden"));
     }},
    {"object property", "Eigenschaften ändern",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         // The fields are changed directly on the memo. NotifyChanged tells the document, and the
         // named Commit records the change as one entry.
         auto *m = static_cast<TfrMemoView *>(t.object(0, 0));
         m->Font.setBold(true);
         m->FillColor = Qt::yellow;
         d.NotifyChanged();
         d.Commit(QStringLiteral("Eigenschaften ändern"));
     }},
    {"picture removed", "Bild entfernen",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         static_cast<TfrPictureView *>(t.object(1, 1))->Picture = QImage();
         // Only the name is given here. The Commit in the test body must close the step under that
         // name.
         d.NotifyChanged(QStringLiteral("Bild entfernen"));
     }},
    {"insert variable", "Variable einfügen",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         d.SelectObject(t.object(0, 0));
         d.InsertVariable(QStringLiteral("Titel"));
     }},
    {"group header with condition", "Band ändern",
     [](TfrDesignDocument &d, SavedTemplate &) {
         d.SetBandType(1, TfrBandType::GroupHeader);
         TfrBand *b = d.CurrentPage()->Band(1);
         // The type change and the direct band edits are followed by one named Commit. The top
         // entry must carry that name, and undoing it must restore the saved bytes.
         b->Condition = QStringLiteral("COPY([Titel], 1, 1)");
         b->StartNewPage = true;
         b->KeepTogether = true;
         b->SortRecords = true;
         d.NotifyChanged();
         d.Commit(QStringLiteral("Band ändern"));
     }},
    {"display format", "Eigenschaften ändern",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         auto *m = static_cast<TfrMemoView *>(t.object(1, 0));
         m->DisplayFormat = TfrMemoView::Format::Date;
         m->FormatDate = QStringLiteral("d. mmmm yyyy");
         m->Stretched = true;
         d.NotifyChanged();
         d.Commit(QStringLiteral("Eigenschaften ändern"));
     }},
    {"shape", "Objekt einfügen",
     [](TfrDesignDocument &d, SavedTemplate &) {
         d.AddObject(TfrViewKind::Shape, 0, QRectF(120, 0, 30, 8));
     }},
    {"shape kind and fill", "Eigenschaften ändern",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         auto shape = std::make_unique<TfrShapeView>();
         shape->Name = QStringLiteral("Rahmen");
         shape->Rect = QRectF(0, 0, 190, 10);
         // The shape is added behind the document's back and saved as the new reference.
         // NotifyChanged and SetModified(false) then make that state the clean one.
         t.report.Page(0)->Band(0)->AddObject(std::move(shape));
         t.saved = t.report.SaveToData();
         d.NotifyChanged();
         d.SetModified(false); // saved with the shape
         // Band 0 held one object before, so the appended shape is its second, object(0, 1).
         auto *s = static_cast<TfrShapeView *>(t.object(0, 1));
         s->ShapeType = TfrShapeView::Shape::Ellipse;
         s->FillColor = Qt::cyan;
         d.NotifyChanged();
         d.Commit(QStringLiteral("Eigenschaften ändern"));
     }},
    {"band moved in the list", "Bänder ordnen",
     [](TfrDesignDocument &d, SavedTemplate &) {
         // The page reorders its bands directly, and the document only learns of it through
         // NotifyChanged.
         d.CurrentPage()->MoveBand(2, 0);
         d.NotifyChanged();
         d.Commit(QStringLiteral("Bänder ordnen"));
     }},
    {"add page", "Seite hinzufügen", [](TfrDesignDocument &d, SavedTemplate &) { d.AddPage(); }},
    {"delete page", "Seite löschen",
     [](TfrDesignDocument &d, SavedTemplate &t) {
         // A second page first, saved, so that deleting the first one counts.
         d.AddPage();
         // The two-page state becomes the reference, so the delete is undone back to two pages
         // rather than to the template.
         t.saved = t.report.SaveToData();
         d.SetModified(false);
         d.SetPageIndex(0);
         d.DeletePage();
     }},
    {"page setup", "Seite einrichten",
     [](TfrDesignDocument &d, SavedTemplate &) {
         d.CurrentPage()->PageOrientation = TfrPage::Orientation::Landscape;
         d.CurrentPage()->Margins.setLeft(25);
         d.NotifyChanged();
         d.Commit(QStringLiteral("Seite einrichten"));
     }},
};

// ValuesIn instantiates the test once per entry of kSteps.
INSTANTIATE_TEST_SUITE_P(Steps, UndoEachStep, ::testing::ValuesIn(kSteps));

} // namespace

TEST(TfrDesignCommand, ALongHistoryUndoesToTheSavedBytesAndRedoesToTheEnd)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    QList<QByteArray> states{t.saved};
    // An ASSERT inside the lambda only leaves the lambda. A step that changed nothing is reported,
    // but the test goes on.
    const auto step = [&] {
        doc.Commit();
        ASSERT_NE(t.report.SaveToData(), states.last());
        states << t.report.SaveToData();
    };
    doc.AddBand(TfrBandType::MasterFooter, 8);
    step();
    // Band 3 is the master footer added just before, as the fixture had three bands.
    TfrView *memo = doc.AddObject(TfrViewKind::Memo, 3, QRectF(10, 1, 30, 5));
    step();
    doc.SelectObjects({memo, t.object(1, 0)});
    doc.BeginMove();
    doc.MoveSelectionBy(QPointF(4, -1));
    step();
    doc.Duplicate();
    step();
    // SameWidth works on the selection that Duplicate left.
    doc.Align(TfrDesignAlignment::TAlign::SameWidth);
    step();
    doc.SelectObjects({t.object(0, 0)});
    const auto data = TfrDesignClipboard::Encode(doc);
    ASSERT_TRUE(TfrDesignClipboard::Paste(doc, data.get()));
    step();
    doc.SendToBack();
    step();
    doc.SetBandHeight(0, 25);
    step();
    doc.DeleteSelection();
    step();
    // The new page becomes the current one, so the page header goes onto it.
    doc.AddPage();
    step();
    doc.AddBand(TfrBandType::PageHeader, 12);
    step();

    // Starts from the second-to-last state, because undo from the last state lands there first.
    for (int i = states.size() - 2; i >= 0; --i) {
        doc.Undo();
        ASSERT_EQ(t.report.SaveToData(), states[i]) << "undo to state " << i;
    }
    EXPECT_FALSE(doc.Modified());
    // After all eleven undos nothing is left on the stack, and the saved template counts as
    // unmodified.
    EXPECT_FALSE(doc.UndoStack()->canUndo());
    for (int i = 1; i < states.size(); ++i) {
        doc.Redo();
        ASSERT_EQ(t.report.SaveToData(), states[i]) << "redo to state " << i;
    }
}

TEST(TfrDesignCommand, UndoBringsTheSelectionBackAndAPendingChangeIsUndoneToo)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    TfrView *title = t.object(1, 0);
    doc.SelectObject(title);
    // A move left pending, not committed. The selection then changes before Undo.
    doc.MoveObjectTo(title, doc.ObjectRect(title).topLeft() + QPointF(10, 0)); // not committed
    doc.SelectObject(t.object(0, 0));
    // Undo has to commit the pending move as a step and then undo it, so the report returns to the
    // saved bytes.
    doc.Undo();
    EXPECT_EQ(t.report.SaveToData(), t.saved);
    // Undo brings back the selection as it was when the step began, Titel, not the memo selected
    // afterwards.
    ASSERT_NE(doc.SelectedObject(), nullptr) << "the selection at the start of the step";
    EXPECT_EQ(doc.SelectedObject()->Name, "Titel");
    doc.Redo();
    // Titel began at left 0, so the redone move of 10 gives 10.
    EXPECT_DOUBLE_EQ(t.object(1, 0)->Rect.left(), 10);
}

TEST(TfrDesignCommand, StepsWithOneMergeKeyBecomeOne)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    TfrView *head = t.object(0, 0);
    for (const char *text : {"L", "Li", "Lis", "List"}) {
        head->Memo = QStringList{QString::fromLatin1(text)};
        doc.NotifyChanged();
        // All four commits share the merge key, so they fold into one undo entry whose undo goes
        // straight back to the saved text.
        doc.Commit(QStringLiteral("Eigenschaften ändern"), QStringLiteral("text@Kopf"));
    }
    EXPECT_EQ(doc.UndoStack()->count(), 1);
    doc.Undo();
    EXPECT_EQ(t.report.SaveToData(), t.saved);
}

TEST(TfrDesignCommand, SavingMarksTheCleanStateAndLoadingForgetsTheHistory)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    doc.SetBandHeight(0, 30);
    doc.Commit();
    // Marks the current point as the clean state.
    doc.SetModified(false); // as after saving
    doc.SetBandHeight(0, 40);
    doc.Commit();
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_FALSE(doc.Modified()) << "back where it was saved";
    doc.Undo();
    // Undoing past the clean point is a change again, because the report no longer matches what
    // was saved.
    EXPECT_TRUE(doc.Modified()) << "before the saved state is a change too";

    // A new report drops the whole history and starts unmodified.
    doc.NewReport();
    EXPECT_FALSE(doc.UndoStack()->canUndo());
    EXPECT_FALSE(doc.Modified());
}

TEST(TfrDesignCommand, AFailedOpenKeepsTheHistoryAndTheModifiedMark)
{
    SavedTemplate t;
    TfrDesignDocument &doc = *t.doc;
    doc.SetBandHeight(0, 33);
    doc.Commit();
    const QString broken = TestSupport::makeTempDir(QStringLiteral("kaputt")) + QStringLiteral("a.frf");
    TestSupport::writeFile(broken, "kein Bericht");
    // A file that is not a report makes LoadFromFile return false without touching the history.
    EXPECT_FALSE(doc.LoadFromFile(broken));
    QFile::remove(broken);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.UndoStack()->canUndo());
    // Once the file is gone, loading throws instead. The history and the modified mark still
    // survive, and the last Undo still reaches the saved bytes.
    EXPECT_THROW(doc.LoadFromFile(broken), TfrError);
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_EQ(t.report.SaveToData(), t.saved);
}
