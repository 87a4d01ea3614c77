// The filter texts of the program's file dialogs ("Text|pattern;pattern")
// as Qt's file dialog takes them.
#include "kit/TQtFileDialog.h"

#include <gtest/gtest.h>

TEST(TQtFileDialog, FiltersInQtsForm)
{
    const struct {
        const char *filter;
        const char *qt;
    } cases[] = {
        {"CSV Datei (*.csv, *.txt)|*.csv;*.txt", "CSV Datei (*.csv *.txt)"},
        {"Video Files|*.avi;*.divx; *.mpg", "Video Files (*.avi *.divx *.mpg)"},
        {"Reelstacker Datenbank (*.qxc)|*.qxc|XML (*.xml)|*.xml", "Reelstacker Datenbank (*.qxc);;XML (*.xml)"},
        {"", ""},
        {"Ohne Muster", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TQtFileDialog::QtFilter(QString::fromUtf8(c.filter)).toStdString(), c.qt) << c.filter;
}
