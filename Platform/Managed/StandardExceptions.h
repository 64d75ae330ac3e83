#pragma once
// The exception classes of the class library beyond the runtime's own (Exception.h): what
// parsing, collections, files and ciphers throw and script code catches.
#include "Platform/Managed/Exception.h"

namespace managed {

MANAGED_DECLARE_EXCEPTION(ApplicationException, Exception)
MANAGED_DECLARE_EXCEPTION(FormatException, SystemException)
MANAGED_DECLARE_EXCEPTION(ArithmeticException, SystemException)
MANAGED_DECLARE_EXCEPTION(OverflowException, ArithmeticException)
MANAGED_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException)
MANAGED_DECLARE_EXCEPTION(NotImplementedException, SystemException)
MANAGED_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
MANAGED_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
MANAGED_DECLARE_EXCEPTION(IOException, SystemException)
MANAGED_DECLARE_EXCEPTION(FileNotFoundException, IOException)
MANAGED_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException)
MANAGED_DECLARE_EXCEPTION(EndOfStreamException, IOException)
MANAGED_DECLARE_EXCEPTION(CryptographicException, SystemException)

}  // namespace managed
