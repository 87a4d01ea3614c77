begin ShowMessage(IntToStr(AnsiCompareText('Ärger', 'Zitrone')) + ' ' + IntToStr(AnsiCompareText('öl', 'ÖL')) + ' ' + IntToStr(AnsiCompareText('Öl', 'oliven'))); end.
