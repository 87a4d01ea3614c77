begin StrToInt('1e3'); end.
