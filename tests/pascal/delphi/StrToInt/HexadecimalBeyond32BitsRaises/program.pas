begin StrToInt('$100000000'); end.
