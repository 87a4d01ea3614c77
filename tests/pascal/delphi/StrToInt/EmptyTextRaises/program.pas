begin StrToInt(''); end.
