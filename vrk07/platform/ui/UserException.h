// CUserException: the exception that ends an operation the user was already told about (a
// field of a dialog that did not validate). Whoever catches it just stops; no message follows.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Exception.h>

class VRK07_API CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] VRK07_API void AfxThrowUserException();
