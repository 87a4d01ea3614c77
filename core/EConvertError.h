#pragma once
#include "core/Exception.h"

// A text that had to be a number was not one (the film number on the card).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
