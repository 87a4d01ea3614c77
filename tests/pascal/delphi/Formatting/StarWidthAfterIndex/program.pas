begin ShowMessage(Format('%1:*d', [0, 3, 7])); end.
