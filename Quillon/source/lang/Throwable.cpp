/*
 * Renders the format once, at construction, so what() only returns stored text.
 */
#include "Quillon/source/lang/Throwable.h"

namespace lang {

Throwable::Throwable(const Format& format) : m_format(format), m_message(format.format()) {}

}
