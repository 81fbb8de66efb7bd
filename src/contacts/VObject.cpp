/*
 * Sets the LUID from the text's X-IRMC-LUID line, clearing it when absent.
 */
#include "contacts/VObject.h"

#include "contacts/VProperty.h"

bool CVObject::ParseText(const std::string& text)
{
    ReadProperty(text, "X-IRMC-LUID", 0, Luid);
    return !Luid.empty();
}
