/*
 * Tests the database properties dialog: its captions and Cancel button, that its size comes from
 * the global settings when built and is written back whenever it closes, its minimum size, and
 * that OK leaves field values for the caller. SetUp installs fresh settings for each test and
 * TearDown removes them, so no dialog may outlive its test.
 */
#include "kit/TCorelButton.h"
#include "kit/TfrmProperties.h"

#include "core/TSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class PropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override { settings = SetSettings(std::make_unique<TSettings>()); }
    void TearDown() override { SetSettings(nullptr); }

    // The timer is queued before exec, so `act` runs inside the modal loop; the return value is
    // exec's result, 1 after OK (btn2) and 2 after Cancel (btn1).
    int show(TfrmProperties &dlg, const std::function<void(TfrmProperties &)> &act)
    {
        QTimer::singleShot(0, &dlg, [&dlg, act] { act(dlg); });
        return dlg.exec();
    }

    TSettings *settings = nullptr;
};

TEST_F(PropertiesTest, FormAndFields)
{
    TfrmProperties dlg;
    EXPECT_EQ(QStringLiteral("Datenbank Eigenschaften"), dlg.windowTitle());
    EXPECT_EQ(QStringLiteral("Eigentümer Informationen:"), dlg.LHOwnerInfo->text());
    EXPECT_FALSE(dlg.LHOwnerInfo->isEnabled());
    EXPECT_TRUE(dlg.LHOwnerInfo->font().italic());
    EXPECT_EQ(QStringLiteral("Beschreibung"), dlg.LDescription->text());
    EXPECT_EQ(QStringLiteral("OK"), dlg.btn2->text());
    EXPECT_EQ(QStringLiteral("Cancel"), dlg.btn1->text());
    EXPECT_TRUE(dlg.btn1->Cancel());
}

TEST_F(PropertiesTest, SizeComesFromTheSettingsAndGoesBackOnEveryClose)
{
    settings->PropertiesWidth = 520;
    settings->PropertiesHeight = 410;
    {
        TfrmProperties dlg;
        EXPECT_EQ(QSize(520, 410), dlg.size());
        EXPECT_EQ(2, show(dlg, [](TfrmProperties &d) {
                      d.resize(480, 300);
                      d.btn1->click(); // Cancel keeps the size too
                  }));
    }
    EXPECT_EQ(480, settings->PropertiesWidth);
    EXPECT_EQ(300, settings->PropertiesHeight);
    {
        TfrmProperties dlg;
        EXPECT_EQ(QSize(480, 300), dlg.size());
        show(dlg, [](TfrmProperties &d) {
            d.resize(600, 500);
            // Escape pressed in a line edit also closes the dialog, and that close writes the size
            // too.
            QTest::keyClick(d.edtOwnerName, Qt::Key_Escape);
        });
    }
    EXPECT_EQ(600, settings->PropertiesWidth);
    EXPECT_EQ(500, settings->PropertiesHeight);
}

TEST_F(PropertiesTest, NeverSmallerThanTheMinimum)
{
    settings->PropertiesWidth = 100;
    settings->PropertiesHeight = 80;
    TfrmProperties dlg;
    show(dlg, [](TfrmProperties &d) {
        d.resize(10, 10);
        d.btn2->click();
    });
    // Even after stored values of 100 x 80 and a resize to 10 x 10, the frame stays at least 300 x
    // 270. The stored size is the client area, so the frame margins are added back before
    // comparing.
    EXPECT_GE(dlg.frameGeometry().width(), 300);
    EXPECT_GE(dlg.frameGeometry().height(), 270);
    EXPECT_GE(settings->PropertiesWidth + (dlg.frameGeometry().width() - dlg.width()), 300);
    EXPECT_GE(settings->PropertiesHeight + (dlg.frameGeometry().height() - dlg.height()), 270);
}

TEST_F(PropertiesTest, OkLeavesTheFieldsForTheCaller)
{
    TfrmProperties dlg;
    dlg.edtOwnerName->setText(QStringLiteral("Kim"));
    const int result = show(dlg, [](TfrmProperties &d) {
        d.edtOwnerEmail->setText(QStringLiteral("kim@example.org"));
        d.btn2->click();
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(QStringLiteral("Kim"), dlg.edtOwnerName->text());
    EXPECT_EQ(QStringLiteral("kim@example.org"), dlg.edtOwnerEmail->text());
}

} // namespace
