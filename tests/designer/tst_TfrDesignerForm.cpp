/*
 * Drives the report designer window through its actions, panel widgets and synthetic mouse and key
 * events, then checks the report model behind it. Each test builds a DesignerHost, which owns the
 * report, a fake error box and the form, adds a page header band and a data band, and shows the
 * window; the document, page view and property panel are reached through the form. Positions are
 * given in millimetres and turned into page pixels by px, so drags land where the band layout puts
 * them. Modal dialogs and menus are answered by zero-delay timers queued before the blocking call
 * that opens them.
 */
#include "ReportFixtures.h"

#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignPage.h"
#include "designer/TfrDesignRuler.h"
#include "designer/TfrDesignerForm.h"
#include "designer/TfrDesignerSettings.h"
#include "designer/TfrMemoEditDialog.h"
#include "designer/TfrPageSetupDialog.h"
#include "designer/TfrPropertyPanel.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "report/TfrShapeView.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QMenu>
#include <QStandardPaths>
#include <QToolBar>
#include <QUndoStack>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A designer window over a report with a page header and a data band.
struct DesignerHost {
    // Declared before form, so the report is built before the form that is given its address and
    // is destroyed after it.
    TfrReport report;
    // Receives the report's error messages through SetErrorBox; the preview command test expects
    // it to stay empty.
    FakeErrorBox box;
    // Held by pointer so the form can be created in the constructor body, after the report has its
    // error box, variables and page.
    std::unique_ptr<TfrDesignerForm> form;

    // Collects each text the form hands to ShowMessage, in order; tests count the entries to check
    // that a refused step or a vanished file was reported.
    QStringList messages;

    DesignerHost()
    {
        // Qt's test mode points QStandardPaths at test locations, so nothing the designer stores
        // there reaches the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        report.SetErrorBox(&box);
        // An entry without a leading space is a category and the spaced entries after it are its
        // fields: the variable tree test finds "Movie-Felder" with the children "Nummer" and
        // "Titel", the spaces gone.
        report.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Nummer"),
                                       QStringLiteral(" Titel")};
        // The bands added below go onto this page; tests read them back as report.Page(0)->Band(0)
        // and Band(1).
        report.AddPage();
        form = std::make_unique<TfrDesignerForm>(&report);
        // A fresh temp folder per host keeps the recent-file lists of different tests apart; the
        // recent-files test expects exactly the two files it saved itself.
        form->SetSettingsFile(TestSupport::makeTempDir(QStringLiteral("settings")) + QStringLiteral("Designer.ini"));
        // Replaces the form's message output with a recorder, so a refusal can be counted without
        // a window to close.
        form->ShowMessage = [this](const QString &m) { messages << m; };
        // Band 0 is the 10 mm page header and band 1 the 20 mm data band; the tests' band indices
        // and the overhang numbers rely on this order and these heights.
        doc()->AddBand(TfrBandType::PageHeader, 10);
        doc()->AddBand(TfrBandType::MasterData, 20);
        // Clears the modified flag after setup, so the " *" title marker and the question on close
        // react only to what a test itself changes.
        doc()->SetModified(false);
        form->show();
        // Waits until the window is exposed, so the page has its on-screen size before millimetres
        // are mapped to pixels and events are sent.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    TfrDesignDocument *doc() const { return form->Document(); }
    TfrDesignPage *page() const { return form->PageView(); }
    TfrPropertyPanel *inspector() const { return form->Inspector(); }
    // Rounds to whole pixels through toPoint, which is one reason the mouse tests compare
    // resulting positions within a tolerance.
    QPoint px(const QPointF &mm) const { return page()->ToPixels(mm).toPoint(); }
};

// Press, one move and release; the page sees the whole distance as a single step.
void drag(QWidget *w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    // Built by hand so the move carries the left button in its held buttons while its own button
    // is NoButton, as a real drag with the button down would.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Closes the next modal dialog (message box, file dialog) once it is shown.
void closeNextModal(QString *text = nullptr)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // call that follows; it must be queued before that call because the call blocks until the
    // dialog closes.
    QTimer::singleShot(0, [text] {
        // A message box hands over its text and is rejected, which the closing test treats as
        // cancelling the question.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (text)
                *text = box->text();
            box->reject();
        } else if (QWidget *w = QApplication::activeModalWidget()) {
            // Any other modal window, such as a file dialog, is closed; text is left as it was.
            w->close();
        }
    });
}

} // namespace

TEST(TfrDesignerForm, DrawingAMemoWithTheMouse)
{
    DesignerHost h;
    h.form->ActionToolMemo->trigger();
    EXPECT_EQ(h.page()->Tool(), TfrDesignPage::TTool::Memo);
    // BandRect is the band's place on the page in mm, while an object's Rect is relative to its
    // band: a drag from band origin +(10,2) to +(60,12) must give Rect (10, 2, 50, 10).
    const QRectF band = h.doc()->BandRect(1);
    drag(h.page(), h.px(band.topLeft() + QPointF(10, 2)), h.px(band.topLeft() + QPointF(60, 12)));

    TfrView *v = h.doc()->SelectedObject();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Kind(), TfrViewKind::Memo);
    EXPECT_EQ(h.doc()->BandOf(v), 1);
    EXPECT_NEAR(v->Rect.left(), 10, 0.6);
    EXPECT_NEAR(v->Rect.top(), 2, 0.6);
    EXPECT_NEAR(v->Rect.width(), 50, 0.6);
    EXPECT_NEAR(v->Rect.height(), 10, 0.6);
    // One object per tool choice: after placing it the page falls back to the select tool and the
    // toolbar's check follows.
    EXPECT_EQ(h.page()->Tool(), TfrDesignPage::TTool::Select);
    EXPECT_TRUE(h.form->ActionToolSelect->isChecked());
    EXPECT_TRUE(h.doc()->Modified());
    EXPECT_TRUE(h.form->windowTitle().endsWith(QStringLiteral(" *")));
}

TEST(TfrDesignerForm, ClickPlacesObjectsOfDefaultSizeAndLinesGoStraight)
{
    DesignerHost h;
    const QRectF band = h.doc()->BandRect(1);
    h.form->ActionToolPicture->trigger();
    // A click without dragging still places an object, at a size the test only bounds from below.
    QTest::mouseClick(h.page(), Qt::LeftButton, Qt::NoModifier, h.px(band.topLeft() + QPointF(5, 5)));
    TfrView *pic = h.doc()->SelectedObject();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Kind(), TfrViewKind::Picture);
    EXPECT_GE(pic->Rect.width(), 10.0);

    h.form->ActionToolLine->trigger();
    // The end point is 2 mm lower than the start, yet the line comes out horizontal: height
    // exactly 0, width the 80 mm horizontal distance.
    drag(h.page(), h.px(band.topLeft() + QPointF(10, 15)), h.px(band.topLeft() + QPointF(90, 17)));
    TfrView *line = h.doc()->SelectedObject();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Kind(), TfrViewKind::Line);
    EXPECT_EQ(line->Rect.height(), 0.0);
    EXPECT_NEAR(line->Rect.width(), 80, 0.6);
}

TEST(TfrDesignerForm, MovingResizingAndBandHeightWithTheMouse)
{
    DesignerHost h;
    TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    const QRectF r = h.doc()->ObjectRect(v);

    // Grabbing the centre moves the memo by the drag: (10,2) plus (20,3) gives (30,5).
    drag(h.page(), h.px(r.center()), h.px(r.center() + QPointF(20, 3)));
    EXPECT_NEAR(v->Rect.left(), 30, 0.6);
    EXPECT_NEAR(v->Rect.top(), 5, 0.6);

    const QRectF moved = h.doc()->ObjectRect(v);
    // Grabbing the bottom-right corner resizes instead: 40 x 6 plus (10,4) gives 50 x 10.
    drag(h.page(), h.px(moved.bottomRight()), h.px(moved.bottomRight() + QPointF(10, 4)));
    EXPECT_NEAR(v->Rect.width(), 50, 0.6);
    EXPECT_NEAR(v->Rect.height(), 10, 0.6);

    // Up onto the page header.
    const QRectF header = h.doc()->BandRect(0);
    const QRectF now = h.doc()->ObjectRect(v);
    // Pressed 1 mm inside the top-left corner so the press lands on the body rather than on the
    // corner; dropping over the page header moves the memo into band 0.
    drag(h.page(), h.px(now.topLeft() + QPointF(1, 1)), h.px(header.topLeft() + QPointF(31, 2)));
    EXPECT_EQ(h.doc()->BandOf(v), 0);

    h.doc()->ClearSelection();
    const QRectF band = h.doc()->BandRect(1);
    // Dragging the data band's bottom edge at x = 150 mm, away from any object, by 15 mm makes the
    // band 20 + 15 = 35 mm tall and selects it.
    drag(h.page(), h.px(QPointF(150, band.bottom())), h.px(QPointF(150, band.bottom() + 15)));
    EXPECT_NEAR(h.report.Page(0)->Band(1)->Height, 35, 0.6);
    EXPECT_EQ(h.doc()->SelectedBand(), 1);
}

TEST(TfrDesignerForm, DeleteKeyAndArrowKeys)
{
    DesignerHost h;
    TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    // Key events go to the focused widget, so the page takes focus first.
    h.page()->setFocus();
    QTest::keyClick(h.page(), Qt::Key_Right);
    QTest::keyClick(h.page(), Qt::Key_Down);
    // Each arrow key moves by 0.5 mm, a value doubles hold exactly, so plain equality is used.
    EXPECT_EQ(v->Rect.topLeft(), QPointF(10.5, 2.5));
    // With Shift the arrow changes the size instead: the width grows from 40 to 40.5.
    QTest::keyClick(h.page(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(v->Rect.width(), 40.5);
    // AddObject left the memo selected, so Delete removes it.
    h.form->ActionDelete->trigger();
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 0);
    h.doc()->SelectBand(0);
    // With a band selected, Delete removes the band: two bands become one.
    h.form->ActionDelete->trigger();
    EXPECT_EQ(h.report.Page(0)->BandCount(), 1);
}

TEST(TfrDesignerForm, PropertyPanelEditsTheSelectedMemo)
{
    DesignerHost h;
    auto *m = static_cast<TfrMemoView *>(h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6)));
    TfrPropertyPanel *in = h.inspector();
    // AddObject selects the new memo, and the panel shows only the group for its kind.
    EXPECT_TRUE(in->gbMemo->isVisibleTo(in));
    EXPECT_FALSE(in->gbPicture->isVisibleTo(in));
    EXPECT_FALSE(in->gbBand->isVisibleTo(in));
    EXPECT_EQ(in->edtName->text(), "Memo1");

    // Each panel change writes straight into the model; the text box's lines become the memo's
    // list, split at the newline.
    in->edtText->setPlainText(QStringLiteral("Titel: [Titel]\nJahr: [Jahr]"));
    EXPECT_EQ(m->Memo, QStringList({"Titel: [Titel]", "Jahr: [Jahr]"}));
    in->edtFontSize->setValue(14);
    in->cbBold->setChecked(true);
    in->cbHAlign->setCurrentIndex(2);
    in->cbVAlign->setCurrentIndex(1);
    in->cbWordWrap->setChecked(false);
    in->cbStretched->setChecked(true);
    in->cbFrameTop->setChecked(true);
    in->cbFrameBottom->setChecked(true);
    in->edtFrameWidth->setValue(0.5);
    in->SetTextColor(Qt::red);
    in->SetFrameColor(Qt::blue);
    in->SetFillColor(Qt::yellow);
    in->edtLeft->setValue(12.5);
    // A width below the minimum is raised to TfrDesignDocument::MinObjectSize, as checked further
    // down.
    in->edtWidth->setValue(0.2);
    in->edtName->setText(QStringLiteral("Kopf"));
    // QLineEdit::setText does not emit editingFinished, and the name is taken only on that signal,
    // so it is emitted by hand.
    emit in->edtName->editingFinished();

    EXPECT_DOUBLE_EQ(m->Font.pointSizeF(), 14);
    EXPECT_TRUE(m->Font.bold());
    // Alignment combo index 2 maps to Right, and vertical index 1 to Center.
    EXPECT_EQ(m->HorzAlign, TfrMemoView::HAlign::Right);
    EXPECT_EQ(m->VertAlign, TfrMemoView::VAlign::Center);
    EXPECT_FALSE(m->WordWrap);
    EXPECT_TRUE(m->Stretched);
    EXPECT_EQ(m->FrameSides, TfrFrame::Top | TfrFrame::Bottom);
    EXPECT_DOUBLE_EQ(m->FrameWidth, 0.5);
    EXPECT_EQ(m->TextColor, QColor(Qt::red));
    EXPECT_EQ(m->FrameColor, QColor(Qt::blue));
    EXPECT_EQ(m->FillColor, QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(m->Rect.left(), 12.5);
    EXPECT_DOUBLE_EQ(m->Rect.width(), TfrDesignDocument::MinObjectSize);
    EXPECT_EQ(m->Name, "Kopf");

    // A move with the mouse shows in the panel.
    h.doc()->SetObjectRect(m, QRectF(30, 1, 20, 5));
    // A change to the model from elsewhere refreshes the panel; the text box keeps the same lines.
    EXPECT_DOUBLE_EQ(in->edtLeft->value(), 30);
    EXPECT_EQ(in->edtText->toPlainText(), QStringLiteral("Titel: [Titel]\nJahr: [Jahr]"));
}

TEST(TfrDesignerForm, PropertyPanelForBandsAndPictures)
{
    DesignerHost h;
    TfrPropertyPanel *in = h.inspector();
    h.doc()->SelectBand(1);
    EXPECT_TRUE(in->gbBand->isVisibleTo(in));
    EXPECT_FALSE(in->gbObject->isVisibleTo(in));
    // The type combo lists band captions, so a type is chosen by its caption; "Listenkopf" maps to
    // MasterHeader.
    in->cbBandType->setCurrentIndex(in->cbBandType->findText(QStringLiteral("Listenkopf")));
    in->edtBandHeight->setValue(14);
    in->cbReprint->setChecked(true);
    TfrBand *b = h.report.Page(0)->Band(1);
    EXPECT_EQ(b->Type, TfrBandType::MasterHeader);
    EXPECT_DOUBLE_EQ(b->Height, 14);
    EXPECT_TRUE(b->ReprintOnNewPage);

    auto *p = static_cast<TfrPictureView *>(h.doc()->AddObject(TfrViewKind::Picture, 1, QRectF(0, 0, 30, 10)));
    EXPECT_TRUE(in->gbPicture->isVisibleTo(in));
    EXPECT_FALSE(in->gbMemo->isVisibleTo(in));
    in->edtMarker->setText(QStringLiteral("[Cover]"));
    // textEdited is emitted only for edits by the user, not by setText, so it is emitted by hand
    // to reach the panel's handler.
    emit in->edtMarker->textEdited(in->edtMarker->text());
    // Scale combo index 0 maps to Stretch.
    in->cbScale->setCurrentIndex(0);
    EXPECT_EQ(p->Memo, QStringList({"[Cover]"}));
    EXPECT_EQ(p->ScaleMode, TfrPictureView::Scale::Stretch);

    const QString file = TestSupport::makeTempDir(QStringLiteral("bild")) + QStringLiteral("b.png");
    // An image of a distinct 6 x 4 size shows that the picture really came from this file.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file));
    EXPECT_TRUE(in->LoadPicture(file));
    EXPECT_EQ(p->Picture.size(), QSize(6, 4));
    // A file that does not exist fails and leaves the loaded picture in place.
    EXPECT_FALSE(in->LoadPicture(file + QStringLiteral(".fehlt")));
    EXPECT_EQ(p->Picture.size(), QSize(6, 4));
    in->ClearPicture();
    EXPECT_TRUE(p->Picture.isNull());
}

TEST(TfrDesignerForm, VariableListAndInsertingIntoTheMemo)
{
    DesignerHost h;
    QTreeWidget *tree = h.form->VariableTree();
    // Two top-level rows: the report's one category and, after it, the system variables.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Movie-Felder");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Titel");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Systemvariablen");

    // Before the memo is added, inserting a variable is refused.
    EXPECT_FALSE(h.form->InsertVariable(QStringLiteral("Titel")));
    auto *m = static_cast<TfrMemoView *>(h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 6)));
    m->Memo = QStringList{QStringLiteral("Film: ")};
    // The memo's text was set on the model directly, so the panel is reloaded before its cursor is
    // put at the end of "Film: ".
    h.inspector()->Reload();
    QTextCursor c = h.inspector()->edtText->textCursor();
    c.movePosition(QTextCursor::End);
    h.inspector()->edtText->setTextCursor(c);
    // Double-clicking a field inserts it in brackets at the text cursor.
    emit tree->itemDoubleClicked(tree->topLevelItem(0)->child(1), 0);
    EXPECT_EQ(m->Memo, QStringList({"Film: [Titel]"}));
    emit tree->itemDoubleClicked(tree->topLevelItem(0), 0); // a category inserts nothing
    EXPECT_EQ(m->Memo, QStringList({"Film: [Titel]"}));
}

TEST(TfrDesignerForm, PageSetupDialog)
{
    TfrPage page;
    TfrPageSetupDialog dlg;
    dlg.LoadFrom(page);
    // A new page starts as A4 in portrait.
    EXPECT_EQ(dlg.cbPaper->currentText(), "A4");
    EXPECT_TRUE(dlg.rbPortrait->isChecked());
    dlg.cbPaper->setCurrentIndex(dlg.cbPaper->findText(QStringLiteral("A5")));
    // Choosing a paper fills in its width: A5 is 148 mm wide.
    EXPECT_DOUBLE_EQ(dlg.edtPaperWidth->value(), 148);
    dlg.rbLandscape->setChecked(true);
    dlg.edtMarginLeft->setValue(20);
    // A 300 mm margin cannot fit; ApplyTo keeps it under half the page height so the content area
    // stays positive.
    dlg.edtMarginBottom->setValue(300); // more than the page holds
    dlg.ApplyTo(page);
    // PaperSize keeps A5 as 148 x 210 in landscape too; the orientation is held apart from it.
    EXPECT_EQ(page.PaperSize, QSizeF(148, 210));
    EXPECT_EQ(page.PageOrientation, TfrPage::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(page.Margins.left(), 20);
    EXPECT_LT(page.Margins.bottom(), page.PageSize().height() / 2);
    EXPECT_GT(page.ContentRect().height(), 0);

    dlg.edtPaperWidth->setValue(100);
    // Editing a dimension by hand switches the paper to the custom entry.
    EXPECT_EQ(dlg.cbPaper->currentText(), "Benutzerdefiniert");
}

TEST(TfrDesignerForm, PagesAsTabs)
{
    DesignerHost h;
    EXPECT_EQ(h.form->PageTabs()->count(), 1);
    // Deleting is disabled while only one page exists.
    EXPECT_FALSE(h.form->ActionDeletePage->isEnabled());
    h.form->ActionAddPage->trigger();
    EXPECT_EQ(h.form->PageTabs()->count(), 2);
    // A new page becomes the current tab, captioned with its number.
    EXPECT_EQ(h.form->PageTabs()->currentIndex(), 1);
    EXPECT_EQ(h.form->PageTabs()->tabText(1), QStringLiteral("Seite 2"));
    h.form->PageTabs()->setCurrentIndex(0);
    // Switching the tab switches the page the document edits.
    EXPECT_EQ(h.doc()->PageIndex(), 0);
    h.form->ActionDeletePage->trigger();
    EXPECT_EQ(h.form->PageTabs()->count(), 1);
}

TEST(TfrDesignerForm, OpenAndSaveFiles)
{
    DesignerHost h;
    const QString dir = TestSupport::makeTempDir(QStringLiteral("formfiles"));
    h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 6))->Memo = QStringList{QStringLiteral("[Titel]")};
    EXPECT_TRUE(h.form->SaveFile(dir + QStringLiteral("a.frf")));
    // Saving names the file in the title and remembers its folder as the starting folder for file
    // dialogs.
    EXPECT_EQ(h.form->windowTitle(), QStringLiteral("Berichtsdesigner - a.frf"));
    EXPECT_EQ(h.form->InitialDir(), QFileInfo(dir + QStringLiteral("a.frf")).absolutePath());

    h.form->FileNew();
    // A new report has no bands on its page: the host's two are gone.
    EXPECT_EQ(h.report.Page(0)->BandCount(), 0);
    EXPECT_EQ(h.form->windowTitle(), QStringLiteral("Berichtsdesigner - Neuer Bericht"));

    EXPECT_TRUE(h.form->OpenFile(dir + QStringLiteral("a.frf")));
    // The memo saved above comes back in the data band, text unchanged.
    EXPECT_EQ(h.report.Page(0)->Band(1)->Object(0)->Memo, QStringList({"[Titel]"}));

    QString shown;
    closeNextModal(&shown);
    // A failed open is shown in a modal message box naming the file, not through ShowMessage; the
    // queued timer reads and closes it.
    EXPECT_FALSE(h.form->OpenFile(dir + QStringLiteral("fehlt.frf")));
    EXPECT_TRUE(shown.contains(QStringLiteral("fehlt.frf"))) << shown.toStdString();

    closeNextModal(&shown);
    // Saving into a folder that does not exist fails with a message that mentions saving.
    EXPECT_FALSE(h.form->SaveFile(dir + QStringLiteral("kein/ordner/b.frf")));
    EXPECT_TRUE(shown.contains(QStringLiteral("gespeichert"))) << shown.toStdString();
}

TEST(TfrDesignerForm, InitialFolderFromTheReport)
{
    TfrReport report;
    const QString dir = TestSupport::makeTempDir(QStringLiteral("initial"));
    report.DesignInitialDir = dir;
    TfrDesignerForm form(&report);
    // The starting folder comes from the report's DesignInitialDir when that folder exists.
    EXPECT_EQ(form.InitialDir(), dir);
    report.DesignInitialDir = dir + QStringLiteral("fehlt/");
    // The value is read when asked: changed after the form exists, to a folder that is missing, it
    // gives an empty string.
    EXPECT_TRUE(form.InitialDir().isEmpty());
}

TEST(TfrDesignerForm, DesignReportAddsAPageAndRunsModally)
{
    TfrReport report;
    bool shown = false;
    // The timer runs inside the modal loop of DesignReport, checks that the form is the visible
    // modal window and rejects it so the call returns.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget());
        shown = form && form->isVisible();
        if (form)
            form->reject();
    });
    TfrDesignerForm::DesignReport(&report);
    EXPECT_TRUE(shown);
    // DesignReport gave the empty report a page before showing it.
    EXPECT_EQ(report.PageCount(), 1);
}

TEST(TfrDesignerForm, ClosingAChangedReportAsks)
{
    DesignerHost h;
    h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 6));
    QString asked;
    // The timer must be queued before reject, which asks the question modally when the report has
    // changes.
    closeNextModal(&asked); // Escape on the question: cancel
    h.form->reject();
    EXPECT_TRUE(asked.contains(QStringLiteral("Änderungen speichern?")));
    // Cancelling the question keeps the window open.
    EXPECT_TRUE(h.form->isVisible());

    h.doc()->SetModified(false);
    // No timer is queued for this call; it returns only because an unmodified report closes
    // without asking.
    h.form->reject();
    EXPECT_FALSE(h.form->isVisible());
}

// A selected memo fills the property panel beyond its height at the first
// window size: the panel scrolls vertically, and every field stays whole
// inside the visible width.
TEST(TfrDesignerForm, PropertyPanelFitsItsWidth)
{
    DesignerHost h;
    TfrView *memo = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 5));
    h.doc()->SelectObject(memo);
    // Lets layout run so the panel has its final size before it is measured.
    QApplication::processEvents();
    // QScrollArea reparents its widget into the viewport, so the scroll area is the panel's
    // grandparent.
    auto *scroll = qobject_cast<QScrollArea *>(h.inspector()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(h.inspector()->width(), scroll->viewport()->width());
    for (QWidget *field : h.inspector()->findChildren<QWidget *>()) {
        // Only visible widgets that take Tab focus count as fields; labels and group boxes are
        // skipped.
        if (!field->isVisible() || !(field->focusPolicy() & Qt::TabFocus))
            continue;
        const QRect r(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        EXPECT_LE(r.right(), scroll->viewport()->width()) << field->metaObject()->className();
    }
}



TEST(TfrDesignerForm, TheUndoMenuNamesTheStepAndUndoesAMouseMove)
{
    DesignerHost h;
    TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    // Marks this point as saved, so undoing back to it clears the " *" marker.
    h.doc()->SetModified(false);
    // The saved bytes are compared after undo to show it restores the report exactly.
    const QByteArray saved = h.report.SaveToData();
    // The undo action names the last step, here the insertion done by AddObject.
    EXPECT_EQ(h.form->ActionUndo->text(), QStringLiteral("&Rückgängig: Objekt einfügen"));

    const QRectF r = h.doc()->ObjectRect(v);
    drag(h.page(), h.px(r.center()), h.px(r.center() + QPointF(20, 3)));
    // A drag is one "Verschieben" step, however many mouse events it took.
    EXPECT_EQ(h.form->ActionUndo->text(), QStringLiteral("&Rückgängig: Verschieben"));
    EXPECT_TRUE(h.form->windowTitle().endsWith(QStringLiteral(" *")));
    h.form->ActionUndo->trigger();
    EXPECT_EQ(h.report.SaveToData(), saved);
    EXPECT_FALSE(h.form->windowTitle().endsWith(QStringLiteral(" *"))) << "back at the saved state";
    EXPECT_EQ(h.form->ActionRedo->text(), QStringLiteral("&Wiederholen: Verschieben"));
    h.form->ActionRedo->trigger();
    // Redo puts the memo back at 30 mm, within the drag's pixel tolerance.
    EXPECT_NEAR(h.report.Page(0)->Band(1)->Object(0)->Rect.left(), 30, 0.6);
}

TEST(TfrDesignerForm, TypingIntoAPropertyIsOneStep)
{
    DesignerHost h;
    h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    h.doc()->SetModified(false);
    const QByteArray saved = h.report.SaveToData();
    // count() is the number of commands on the undo stack before the edits.
    const int steps = h.doc()->UndoStack()->count();
    // The text box has focus, as it would while a user types into it.
    h.inspector()->edtText->setFocus();
    for (const char *text : {"T", "Ti", "Tit", "Titel"})
        h.inspector()->edtText->setPlainText(QString::fromLatin1(text));
    h.inspector()->cbBold->setChecked(true);
    // The four successive texts merge into one step; the bold change is a separate one.
    EXPECT_EQ(h.doc()->UndoStack()->count(), steps + 2) << "the text, then the bold style";
    h.doc()->Undo();
    h.doc()->Undo();
    EXPECT_EQ(h.report.SaveToData(), saved);
    // After undo the panel reloads from the model, so the box is empty again.
    EXPECT_EQ(h.inspector()->edtText->toPlainText(), QString()) << "the panel shows the state undone to";
}

TEST(TfrDesignerForm, ShiftClickAndAFrameSelectSeveralThatMoveTogether)
{
    DesignerHost h;
    TfrView *a = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 20, 5));
    TfrView *b = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(50, 2, 20, 5));
    TfrView *c = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(90, 12, 20, 5));
    QTest::mouseClick(h.page(), Qt::LeftButton, Qt::NoModifier, h.px(h.doc()->ObjectRect(a).center()));
    QTest::mouseClick(h.page(), Qt::LeftButton, Qt::ShiftModifier, h.px(h.doc()->ObjectRect(b).center()));
    // Shift-click adds to the selection, kept in click order.
    EXPECT_EQ(h.doc()->SelectedObjects(), QList<TfrView *>({a, b}));

    // Dragging one of them takes both along, snapped to the grid.
    const QPointF grab = h.doc()->ObjectRect(b).center();
    // The drag of 5.2 mm sideways lands on the grid at 5 mm, and both selected memos move: a from
    // 10 to 15, b from 50 to 55.
    drag(h.page(), h.px(grab), h.px(grab + QPointF(5.2, 1.1)));
    EXPECT_NEAR(a->Rect.left(), 15, 0.01);
    EXPECT_NEAR(b->Rect.left(), 55, 0.01);
    EXPECT_NEAR(a->Rect.top(), b->Rect.top(), 1e-9);
    EXPECT_DOUBLE_EQ(c->Rect.left(), 90);

    // A frame drawn over empty band space from the right of c.
    const QRectF band = h.doc()->BandRect(1);
    // The frame runs from x = 60 mm to near the band's right and from 4 to 16 mm down the band; b
    // starts left of 60 and c reaches below 16, yet both are taken while a, wholly outside, is
    // not.
    drag(h.page(), h.px(QPointF(band.right() - 2, band.top() + 16)), h.px(QPointF(60, band.top() + 4)));
    EXPECT_EQ(h.doc()->SelectedObjects(), QList<TfrView *>({b, c}));

    h.page()->setFocus();
    // The nudge moves all selected objects and bypasses the grid; it is recorded as a move step.
    QTest::keyClick(h.page(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(c->Rect.left(), 89.9, 1e-9) << "Ctrl moves a tenth of a millimetre";
    EXPECT_NEAR(b->Rect.left(), 54.9, 1e-9);
    EXPECT_EQ(h.form->ActionUndo->text(), QStringLiteral("&Rückgängig: Verschieben"));
    EXPECT_TRUE(h.form->AlignAction(TfrDesignAlignment::TAlign::Left)->isEnabled());
    EXPECT_FALSE(h.form->AlignAction(TfrDesignAlignment::TAlign::SpreadHorz)->isEnabled()) << "needs three";
    h.form->AlignAction(TfrDesignAlignment::TAlign::Top)->trigger();
    // Aligning to the top gives c the top of b.
    EXPECT_DOUBLE_EQ(c->Rect.top(), b->Rect.top());
}

TEST(TfrDesignerForm, ARefusedBandIsExplained)
{
    DesignerHost h;
    h.doc()->AddBand(TfrBandType::PageFooter, 8);
    // The first page footer is accepted without a message.
    ASSERT_TRUE(h.messages.isEmpty());
    // A second page footer is refused, and the refusal names the band type.
    h.doc()->AddBand(TfrBandType::PageFooter, 8);
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages[0].contains(QStringLiteral("Seitenfuß")));

    // Through the property panel: the type box shows the band's type again.
    h.doc()->SelectBand(1);
    TfrPropertyPanel *in = h.inspector();
    in->cbBandType->setCurrentIndex(in->cbBandType->findText(QStringLiteral("Seitenfuß")));
    EXPECT_EQ(h.messages.size(), 2);
    // A type refused through the panel leaves the band unchanged, and the combo is set back to the
    // band's own caption.
    EXPECT_EQ(h.report.Page(0)->Band(1)->Type, TfrBandType::MasterData);
    EXPECT_EQ(in->cbBandType->currentText(), QStringLiteral("Datenzeile"));
}

TEST(TfrDesignerForm, DoubleClickEditsTheTextWithThePicker)
{
    DesignerHost h;
    auto *m = static_cast<TfrMemoView *>(h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6)));
    m->Memo = QStringList{QStringLiteral("Film: ")};
    bool picked = false;
    // The timer works the modal text dialog that the double-click opens; it returns early if no
    // such dialog is up.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrMemoEditDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // InsertEntry takes a category caption and an entry and inserts the entry at the cursor,
        // which starts at the end of the existing text.
        picked = dialog->InsertEntry(QStringLiteral("Movie-Felder"), QStringLiteral("Titel"));
        dialog->Editor()->moveCursor(QTextCursor::End);
        dialog->Editor()->insertPlainText(QStringLiteral("\nSeite "));
        dialog->InsertEntry(QStringLiteral("Systemvariablen"), QStringLiteral("PAGE#"));
        dialog->Editor()->insertPlainText(QStringLiteral(" von "));
        // A function is inserted with an empty argument list: COUNT becomes [COUNT()].
        dialog->InsertEntry(QStringLiteral("Funktionen"), QStringLiteral("COUNT"));
        dialog->accept();
    });
    QTest::mouseDClick(h.page(), Qt::LeftButton, Qt::NoModifier, h.px(h.doc()->ObjectRect(m).center()));
    EXPECT_TRUE(picked);
    TfrView *edited = h.report.Page(0)->Band(1)->Object(0);
    // The dialog's lines are split into the memo's list, and the whole edit is one undo step named
    // "Text bearbeiten".
    EXPECT_EQ(edited->Memo, QStringList({"Film: [Titel]", "Seite [PAGE#] von [COUNT()]"}));
    EXPECT_EQ(h.doc()->UndoStack()->undoText(), QStringLiteral("Text bearbeiten"));

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [] {
        // Any modal window that comes up is rejected as a dialog, cancelling the edit.
        if (QWidget *w = QApplication::activeModalWidget())
            static_cast<QDialog *>(w)->reject();
    });
    // A cancelled edit returns false and pushes no step, so the last step's name is unchanged.
    EXPECT_FALSE(h.form->EditMemoText(edited));
    EXPECT_EQ(h.doc()->UndoStack()->undoText(), QStringLiteral("Text bearbeiten"));
}

TEST(TfrDesignerForm, PreviewPreparesSampleRecordsWithoutTheHost)
{
    DesignerHost h;
    h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 6))->Memo = QStringList{QStringLiteral("[Titel]")};
    const QByteArray before = h.report.SaveToData();
    TfrReport preview;
    FakeErrorBox box;
    preview.SetErrorBox(&box);
    // The preview is prepared into a separate report with generated sample records; no host data
    // source is involved.
    ASSERT_TRUE(h.form->PreparePreview(preview));
    QStringList texts;
    for (const auto &o : preview.PreparedPages().Page(0)->Objects)
        texts << o->Memo.join(QLatin1Char('|'));
    // By default each field takes its name and the record number, over three records: "Titel 1" to
    // "Titel 3", and no "Titel 4".
    EXPECT_TRUE(texts.contains(QStringLiteral("Titel 1"))) << texts.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Titel 3")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Titel 4")));
    // The template report's bytes and its prepared pages stay as they were.
    EXPECT_EQ(h.report.SaveToData(), before) << "the template is not touched";
    EXPECT_TRUE(h.report.PreparedPages().IsEmpty());

    h.form->SampleRecordCount = 1;
    // SampleValue gets the record index and the field name; an invalid QVariant is returned for
    // every other field.
    h.form->SampleValue = [](int, const QString &name) {
        return name == QStringLiteral("Titel") ? QVariant(QStringLiteral("Metropolis")) : QVariant();
    };
    ASSERT_TRUE(h.form->PreparePreview(preview));
    texts.clear();
    for (const auto &o : preview.PreparedPages().Page(0)->Objects)
        texts << o->Memo.join(QLatin1Char('|'));
    EXPECT_TRUE(texts.contains(QStringLiteral("Metropolis")));
    EXPECT_TRUE(box.Messages.isEmpty());
}

// The preview command shows the sample pages in the program's registered
// preview; the template's own report is not the one shown.
TEST(TfrDesignerForm, ThePreviewCommandShowsTheSamplePagesInTheRegisteredPreview)
{
    DesignerHost h;
    h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 0, 40, 6))->Memo = QStringList{QStringLiteral("[Titel]")};
    FakePreview shown;
    // The registration is process-wide and FakePreview lives on this test's stack, so it is
    // cleared right after the one action.
    TfrReport::SetDefaultPreview(&shown);
    h.form->ActionPreview->trigger();
    TfrReport::SetDefaultPreview(nullptr);
    ASSERT_EQ(shown.Shown, 1);
    // The preview receives a separate report holding the sample pages, one page here.
    EXPECT_NE(shown.Report, &h.report);
    EXPECT_EQ(shown.AllPages(), 1);
    EXPECT_TRUE(h.box.Messages.isEmpty());
}

TEST(TfrDesignerForm, RecentFilesRememberOpenedAndSavedTemplates)
{
    DesignerHost h;
    const QString dir = TestSupport::makeTempDir(QStringLiteral("recent"));
    ASSERT_TRUE(h.form->SaveFile(dir + QStringLiteral("a.frf")));
    ASSERT_TRUE(h.form->SaveFile(dir + QStringLiteral("b.frf")));
    ASSERT_TRUE(h.form->OpenFile(dir + QStringLiteral("a.frf")));
    // Paths are stored absolute, newest first: reopening a moves it above b instead of adding it
    // again.
    EXPECT_EQ(h.form->Settings()->RecentFiles(),
              QStringList({QFileInfo(dir + "a.frf").absoluteFilePath(), QFileInfo(dir + "b.frf").absoluteFilePath()}));
    ASSERT_EQ(h.form->RecentMenu->actions().size(), 2);
    // Entries are numbered in the menu with an accelerator: the second is "&2 b.frf".
    EXPECT_EQ(h.form->RecentMenu->actions().at(1)->text(), QStringLiteral("&2 b.frf"));

    // A second window on the same settings file sees the list.
    TfrReport other;
    TfrDesignerForm second(&other);
    // The list lives in the settings file, so a second form pointed at it shows the same entries.
    second.SetSettingsFile(h.form->Settings()->FileName());
    EXPECT_EQ(second.RecentMenu->actions().size(), 2);

    QFile::remove(dir + QStringLiteral("b.frf"));
    // Choosing a file that no longer exists reports it through ShowMessage and drops it from the
    // list.
    h.form->RecentMenu->actions().at(1)->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages[0].contains(QStringLiteral("gibt es nicht mehr")));
    EXPECT_EQ(h.form->RecentMenu->actions().size(), 1);
}

TEST(TfrDesignerForm, ToolBarsHavePicturesAndTooltipsAndRulersFollowTheZoom)
{
    DesignerHost h;
    for (QToolBar *bar : h.form->findChildren<QToolBar *>())
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
            EXPECT_FALSE(a->toolTip().isEmpty()) << a->text().toStdString();
        }
    // The tooltip carries the action's shortcut in parentheses.
    EXPECT_EQ(h.form->ActionUndo->toolTip(), QStringLiteral("Rückgängig (Ctrl+Z)"));
    QApplication::processEvents();
    // Origin is the horizontal distance in pixels from the ruler's left edge to the page widget's
    // left edge, so ruler marks line up with the page.
    const double origin = h.form->HorizontalRuler()->Origin();
    EXPECT_NEAR(origin, h.page()->mapTo(h.form.get(), QPoint(0, 0)).x()
                            - h.form->HorizontalRuler()->mapTo(h.form.get(), QPoint(0, 0)).x(), 0.5);
    const QImage before = h.form->HorizontalRuler()->grab().toImage();
    h.form->ActionZoomIn->trigger();
    QApplication::processEvents();
    // After zooming in, the ruler must draw differently.
    EXPECT_NE(h.form->HorizontalRuler()->grab().toImage(), before);
}

// The ruler shades the selection's extent in the palette's highlight and
// writes its numbers there in the highlight's text colour: readable in a
// light and in a dark palette alike.
TEST(TfrDesignerForm, RulerNumbersStayReadableOverTheSelection)
{
    // Weighted luma of a colour, scaled from 0 to 1; the weights favour green the most.
    const auto lightness = [](QRgb c) { return (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255; };
    const struct {
        const char *what;
        QColor window, text, highlight, highlightedText;
    } palettes[] = {
        {"light", QColor(0xef, 0xef, 0xef), Qt::black, QColor(0x30, 0x8c, 0xc6), Qt::white},
        {"dark", QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2a, 0x82, 0xda), Qt::white},
    };
    for (const auto &c : palettes) {
        SCOPED_TRACE(c.what);
        // A fresh window per palette, so the ruler is painted in that palette from the start.
        DesignerHost h;
        QPalette pal = h.form->palette();
        pal.setColor(QPalette::Window, c.window);
        pal.setColor(QPalette::WindowText, c.text);
        pal.setColor(QPalette::Highlight, c.highlight);
        pal.setColor(QPalette::HighlightedText, c.highlightedText);
        h.form->setPalette(pal);
        TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 60, 6));
        h.doc()->SelectObject(v);
        QApplication::processEvents();
        TfrDesignRuler *ruler = h.form->HorizontalRuler();
        const QImage image = ruler->grab().toImage();
        const QRectF sel = h.doc()->ObjectRect(v);
        const double scale = h.page()->PixelsPerMm();
        // A page position in mm maps to the ruler column Origin + mm x PixelsPerMm; both ends are
        // rounded inwards and stepped one more pixel in, so edge pixels are left out. With Origin
        // 20, scale 4 and a left edge at 10 mm: ceil(20 + 40) + 1 = 61.
        const int from = int(std::ceil(ruler->Origin() + sel.left() * scale)) + 1;
        const int to = int(std::floor(ruler->Origin() + sel.right() * scale)) - 1;
        // The shaded run must be more than 20 pixels wide, so there is shading and numbers to
        // sample.
        ASSERT_LT(from + 20, to);
        // The middle column of the top row gives the shade, which must be the palette's highlight
        // exactly.
        const QRgb fill = image.pixel((from + to) / 2, 0);
        EXPECT_EQ(QColor(fill), c.highlight);
        // The numbers and ticks over the shade: the one farthest from its
        // lightness must stand out clearly.
        double contrast = 0;
        // Scans every row but the bottom one; the largest lightness gap from the shade must exceed
        // 0.4.
        for (int x = from; x <= to; ++x)
            for (int y = 0; y < image.height() - 1; ++y)
                contrast = qMax(contrast, std::fabs(lightness(image.pixel(x, y)) - lightness(fill)));
        EXPECT_GT(contrast, 0.4);
    }
}

TEST(TfrDesignerForm, TheUsualKeysWorkOnThePage)
{
    DesignerHost h;
    // Qt delivers shortcuts only in the active window, so the window is activated and awaited
    // first.
    h.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
    TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    h.page()->setFocus();
    QTest::keyClick(h.page(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(h.page(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 2) << "copied and pasted";
    QTest::keyClick(h.page(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 1) << "undone";
    QTest::keyClick(h.page(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 2) << "redone";
    // Select-all takes both memos, so the next Delete empties the band.
    QTest::keyClick(h.page(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(h.doc()->SelectedObjects().size(), 2);
    QTest::keyClick(h.page(), Qt::Key_Delete);
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 0);
    (void)v;

    // In a text field of the panel the keys are the field's own.
    TfrView *w = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    // The second memo is selected so the panel shows it, then its name field takes focus.
    h.doc()->SelectObject(w);
    h.inspector()->edtName->setFocus();
    QTest::keyClick(h.inspector()->edtName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(h.inspector()->edtName, Qt::Key_Delete);
    // In the name field Ctrl+A selects its text and Delete clears it: the object stays and only
    // the name is empty.
    EXPECT_EQ(h.report.Page(0)->Band(1)->ObjectCount(), 1);
    EXPECT_TRUE(h.inspector()->edtName->text().isEmpty());
}

TEST(TfrDesignerForm, TheContextMenuFitsWhatWasClicked)
{
    DesignerHost h;
    TfrView *v = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    h.doc()->ClearSelection();
    const auto menuAt = [&](const QPointF &mm) {
        QStringList texts;
        // The timer fires while the menu is open inside sendEvent, so texts is filled before
        // menuAt returns it; ampersands are stripped so captions compare without accelerators.
        QTimer::singleShot(0, [&texts] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (!a->isSeparator())
                        texts << a->text().remove(QLatin1Char('&'));
                menu->close();
            }
        });
        const QPoint at = h.px(mm);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, h.page()->mapToGlobal(at));
        QApplication::sendEvent(h.page(), &event);
        return texts;
    };
    const QStringList onObject = menuAt(h.doc()->ObjectRect(v).center());
    // Opening the menu over an object selects that object first.
    EXPECT_EQ(h.doc()->SelectedObject(), v) << "the click selected it";
    EXPECT_TRUE(onObject.contains(QStringLiteral("Text bearbeiten..."))) << onObject.join(',').toStdString();
    EXPECT_TRUE(onObject.contains(QStringLiteral("In den Vordergrund")));
    const QStringList onBand = menuAt(h.doc()->BandRect(0).center());
    // Over empty band space the band is selected and the menu offers band commands, not text
    // editing.
    EXPECT_EQ(h.doc()->SelectedBand(), 0);
    EXPECT_TRUE(onBand.contains(QStringLiteral("Band einfügen"))) << onBand.join(',').toStdString();
    EXPECT_FALSE(onBand.contains(QStringLiteral("Text bearbeiten...")));
}

TEST(TfrDesignerForm, AGroupHeadersConditionAndFlagsWithACheckWhileTyping)
{
    DesignerHost h;
    TfrPropertyPanel *in = h.inspector();
    h.doc()->SelectBand(1);
    // The condition field is hidden for a data band and appears once the band is a group header.
    EXPECT_FALSE(in->edtCondition->isVisibleTo(in)) << "a data band has no condition";
    in->cbBandType->setCurrentIndex(in->cbBandType->findText(QStringLiteral("Gruppenkopf")));
    TfrBand *b = h.report.Page(0)->Band(1);
    ASSERT_EQ(b->Type, TfrBandType::GroupHeader);
    EXPECT_TRUE(in->edtCondition->isVisibleTo(in));
    EXPECT_TRUE(in->cbNewPage->isVisibleTo(in));

    // The closing parenthesis is missing here.
    in->edtCondition->setText(QStringLiteral("COPY([Titel], 1"));
    emit in->edtCondition->textEdited(in->edtCondition->text());
    // The condition is stored as typed even while it cannot be read, and the error label tells so.
    EXPECT_EQ(b->Condition, QStringLiteral("COPY([Titel], 1"));
    EXPECT_TRUE(in->lblBandError->isVisibleTo(in)) << "the engine cannot read it";
    EXPECT_FALSE(in->lblBandError->text().isEmpty());
    in->edtCondition->setText(QStringLiteral("COPY([Titel], 1, 1)"));
    emit in->edtCondition->textEdited(in->edtCondition->text());
    EXPECT_FALSE(in->lblBandError->isVisibleTo(in));
    in->cbNewPage->setChecked(true);
    in->cbKeepTogether->setChecked(true);
    in->cbSortRecords->setChecked(true);
    EXPECT_TRUE(b->SortRecords);
    EXPECT_TRUE(b->StartNewPage);
    EXPECT_TRUE(b->KeepTogether);
    EXPECT_EQ(b->Condition, QStringLiteral("COPY([Titel], 1, 1)"));
}

TEST(TfrDesignerForm, AMemosDisplayFormatStretchAndTextCheck)
{
    DesignerHost h;
    auto *m = static_cast<TfrMemoView *>(h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6)));
    TfrPropertyPanel *in = h.inspector();
    // Format index 1 maps to Number, with the decimals and thousands setting written straight to
    // the memo.
    in->cbFormat->setCurrentIndex(1);
    in->edtDecimals->setValue(1);
    in->cbThousands->setChecked(false);
    in->cbStretched->setChecked(true);
    EXPECT_EQ(m->DisplayFormat, TfrMemoView::Format::Number);
    EXPECT_EQ(m->FormatDecimals, 1);
    EXPECT_FALSE(m->FormatThousands);
    EXPECT_TRUE(m->Stretched);
    // The date format field is enabled only for format index 2.
    EXPECT_FALSE(in->edtDateFormat->isEnabled());
    in->cbFormat->setCurrentIndex(2);
    EXPECT_TRUE(in->edtDateFormat->isEnabled());
    in->edtDateFormat->setText(QStringLiteral("d. mmmm yyyy"));
    emit in->edtDateFormat->textEdited(in->edtDateFormat->text());
    EXPECT_EQ(m->FormatDate, QStringLiteral("d. mmmm yyyy"));

    // The operator at the end of the bracket has nothing to its right, so the engine cannot read
    // it.
    in->edtText->setPlainText(QStringLiteral("Summe: [SUM([Laenge]) +]"));
    EXPECT_TRUE(in->lblTextError->isVisibleTo(in));
    // The error names the memo it belongs to.
    EXPECT_TRUE(in->lblTextError->text().contains(QStringLiteral("Memo1"))) << in->lblTextError->text().toStdString();
    EXPECT_EQ(m->Memo, QStringList({"Summe: [SUM([Laenge]) +]"})) << "kept as typed, to be mended";
    in->edtText->setPlainText(QStringLiteral("Summe: [SUM([Laenge])]"));
    EXPECT_FALSE(in->lblTextError->isVisibleTo(in));
}

TEST(TfrDesignerForm, DrawingAShapeAndChoosingItsKind)
{
    DesignerHost h;
    h.form->ActionToolShape->trigger();
    const QRectF band = h.doc()->BandRect(1);
    drag(h.page(), h.px(band.topLeft() + QPointF(10, 2)), h.px(band.topLeft() + QPointF(50, 12)));
    TfrView *v = h.doc()->SelectedObject();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Kind(), TfrViewKind::Shape);
    TfrPropertyPanel *in = h.inspector();
    // A shape shows the shape group, not the memo group.
    EXPECT_TRUE(in->gbShape->isVisibleTo(in));
    EXPECT_FALSE(in->gbMemo->isVisibleTo(in));
    // Shape index 1 maps to RoundRect, which takes the corner radius.
    in->cbShape->setCurrentIndex(1);
    in->edtRadius->setValue(5);
    in->SetFillColor(Qt::yellow);
    auto *s = static_cast<TfrShapeView *>(v);
    EXPECT_EQ(s->ShapeType, TfrShapeView::Shape::RoundRect);
    EXPECT_DOUBLE_EQ(s->CornerRadius, 5);
    EXPECT_EQ(s->FillColor, QColor(Qt::yellow));
    in->cbShape->setCurrentIndex(2);
    EXPECT_FALSE(in->edtRadius->isEnabled()) << "an ellipse has no corners";
}

TEST(TfrDesignerForm, TheTextEditorNamesAFaultWhileTyping)
{
    DesignerHost h;
    TfrView *m = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(10, 2, 40, 6));
    QString problem, fine;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrMemoEditDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // An IF with two arguments is reported while typing, naming the memo; with three,
        // Problem() is empty again.
        dialog->Editor()->setPlainText(QStringLiteral("[IF(1 = 1, 'a')]"));
        problem = dialog->Problem();
        dialog->Editor()->setPlainText(QStringLiteral("[IF(1 = 1, 'a', 'b')]"));
        fine = dialog->Problem();
        dialog->accept();
    });
    // The dialog was accepted, so EditMemoText returns true.
    EXPECT_TRUE(h.form->EditMemoText(m));
    EXPECT_TRUE(problem.contains(QStringLiteral("Memo1"))) << problem.toStdString();
    EXPECT_TRUE(fine.isEmpty()) << fine.toStdString();
}

// An object reaching below its band is marked, and the hint line under the
// page says so until it fits again.
TEST(TfrDesignerForm, AnObjectBelowItsBandGetsAHint)
{
    DesignerHost h;
    // The hint line stays hidden while every object fits its band.
    EXPECT_FALSE(h.form->HintLine->isVisible());
    // The 20 mm data band ends at 20 mm, and this memo at 16 mm with 6 mm height ends at 22 mm:
    // 2,0 mm below, written with a decimal comma.
    TfrView *memo = h.doc()->AddObject(TfrViewKind::Memo, 1, QRectF(0, 16, 30, 6));
    ASSERT_TRUE(h.form->HintLine->isVisible());
    EXPECT_EQ(h.form->HintLine->text(),
              QStringLiteral("\"%1\" ragt 2,0 mm unter das Band \"%2\" hinaus; beim Drucken wird das Band so viel höher.")
                  .arg(memo->Name, TfrDesignDocument::BandCaption(TfrBandType::MasterData)));
    // At 14 mm the memo ends exactly at the band's 20 mm bottom, which fits.
    h.doc()->SetObjectRect(memo, QRectF(0, 14, 30, 6));
    EXPECT_FALSE(h.form->HintLine->isVisible());

    // A template loaded before the window opens gets its hint at once.
    h.doc()->SetObjectRect(memo, QRectF(0, 18, 30, 6));
    // Moved to 18 mm the memo ends at 24 mm, 4,0 mm below; a second form over the same report
    // shows the hint from its construction on.
    TfrDesignerForm second(&h.report);
    EXPECT_TRUE(second.HintLine->text().contains(QStringLiteral("ragt 4,0 mm unter das Band")));
}
