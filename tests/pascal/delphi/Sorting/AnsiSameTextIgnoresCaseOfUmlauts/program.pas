begin ShowMessage(VarToStr(AnsiSameText('ÄRGER', 'ärger'))); end.
