begin ShowMessage(Format('[%*d]', [5, 42])); end.
