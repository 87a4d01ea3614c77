begin StrToInt('7 '); end.
