begin ShowMessage(Format('[%-*s]', [4, 'ab'])); end.
