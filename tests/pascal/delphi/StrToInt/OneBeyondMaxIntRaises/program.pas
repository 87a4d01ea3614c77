begin StrToInt('2147483648'); end.
