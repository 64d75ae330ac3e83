/*
 * Registers the exception classes declared in the header, one macro line for each, under the core
 * library's image.
 */
#include "Platform/Managed/StandardExceptions.h"

// The script-side name is made from the C++ name by #Name, so the two cannot drift apart. The
// namespace is given on each line because it varies: IOException goes into System.IO,
// KeyNotFoundException into System.Collections.Generic. The block's body marks the class
// serializable.
#define MANAGED_REGISTER_LIBRARY_EXCEPTION(Name, Namespace) \
    MANAGED_REGISTER(managed::Name, ::managed::kCorlibImageName, Namespace, #Name) { builder.Serializable(); }

MANAGED_REGISTER_LIBRARY_EXCEPTION(ApplicationException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(FormatException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(ArithmeticException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(OverflowException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(DivideByZeroException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(NotImplementedException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(KeyNotFoundException, "System.Collections.Generic")
MANAGED_REGISTER_LIBRARY_EXCEPTION(ObjectDisposedException, "System")
MANAGED_REGISTER_LIBRARY_EXCEPTION(IOException, "System.IO")
MANAGED_REGISTER_LIBRARY_EXCEPTION(FileNotFoundException, "System.IO")
MANAGED_REGISTER_LIBRARY_EXCEPTION(DirectoryNotFoundException, "System.IO")
MANAGED_REGISTER_LIBRARY_EXCEPTION(EndOfStreamException, "System.IO")
MANAGED_REGISTER_LIBRARY_EXCEPTION(CryptographicException, "System.Security.Cryptography")
