var x;
x := (1 + 2) * 3 div 4 mod 5 - -6; { c } (* d *) // e
ShowMessage(IntToStr(x));
