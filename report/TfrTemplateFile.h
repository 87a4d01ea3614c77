#pragma once
#include "core/Checked.h"
#include "report/TfrPage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Reader and writer of report templates ("*.frf").
//
// The file is UTF-8 XML:
//
//   <ReelReport version="1|2">
//     <Variables>
//       <Variable value="Movie-Felder"/>       category: no leading blank
//       <Variable value=" Nummer"/>            variable: one leading blank
//     </Variables>
//     <Page paperWidth="210" paperHeight="297" orientation="portrait|landscape"
//           marginLeft=".." marginTop=".." marginRight=".." marginBottom="..">
//       <Band type="ReportTitle|PageHeader|MasterHeader|MasterData|MasterFooter|
//                   PageFooter|ReportSummary|GroupHeader|GroupFooter"
//             height=".." reprint="0|1" condition=".." sort="0|1"
//             newPage="0|1" keepTogether="0|1">
//         <Memo  .. common .. fontFamily fontSize bold italic underline strikeOut
//                textColor hAlign="left|center|right|justify"
//                vAlign="top|center|bottom" wordWrap="0|1" stretched="0|1"
//                format="plain|number|date" decimals="0..10" thousands="0|1"
//                dateFormat=".."/>
//         <Picture .. common .. scale="stretch|keepAspect|center">
//           <Image>base64 of a PNG</Image>
//         </Picture>
//         <Line .. common ../>
//         <Shape .. common .. shape="rectangle|roundRect|ellipse" radius=".."/>
//       </Band>
//     </Page>
//   </ReelReport>
//
// Common object attributes: name, x, y, width, height (millimetres), frameSides
// (bit set: 1 left, 2 top, 4 right, 8 bottom), frameWidth (mm), frameColor,
// fill (colours as #AARRGGBB); each object holds its memo lines as
// <Text value=".."/> children, in order. Lines and values sit in attributes so
// that leading blanks survive. Characters XML 1.0 cannot hold (control
// characters other than tab and line breaks) are left out when writing.
//
// Version 2 added group bands, band conditions, shapes and display formats;
// the writer says version 1 when a template uses none of them. A reader of
// version N reads every file of version <= N, ignores elements and
// attributes it does not know, and refuses newer versions. Pictures are
// PNG, JPEG, GIF or BMP, recognised by their first bytes (the writer always
// uses PNG). The reader refuses files nested deeper than 32 elements or
// larger than 256 MB, and pictures above 4096 × 4096 pixels, with a message.
class TfrTemplateFile
{
public:
    static constexpr int FormatVersion = 2;

    struct Content
    {
        std::vector<std::unique_ptr<TfrPage>> Pages;
        QStringList Variables;
    };

    // Parses a whole file, or gives the German reason why it is no template.
    static Checked<Content> Read(const QByteArray &data);
    static QByteArray Write(const std::vector<const TfrPage *> &pages, const QStringList &variables);
};
