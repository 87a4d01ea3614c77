begin ShowMessage(Format('%e', [1500.0])); end.
