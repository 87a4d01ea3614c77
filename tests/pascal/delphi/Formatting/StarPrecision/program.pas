begin ShowMessage(Format('%.*f', [1, 3.14159])); end.
