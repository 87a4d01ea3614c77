begin ShowMessage(Format('[%*.*f]', [8, 2, 3.14159])); end.
