/*
 * Turns decoded JSON objects into records of texts. ParseList walks a decoded list and hands each
 * element to the constructor, which reads the required keys first and then the optional ones.
 */
#include "Game/Services/FourTextRecord.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::FourTextRecord, Game::kGameImage, "", "FourTextRecord")
{
    MANAGED_FIELD(A);
    MANAGED_FIELD(B);
    MANAGED_FIELD(C);
    MANAGED_FIELD(D);
    MANAGED_FIELD(E);
    MANAGED_METHOD(ParseList);
}

namespace Game
{
using managed::Ref;
using managed::String;

FourTextRecord::FourTextRecord(const Ref<DecodedObject>& decoded)
    : A(RequiredRecordText(decoded, kKeys[0])), B(RequiredRecordText(decoded, kKeys[1])),
      C(RequiredRecordText(decoded, kKeys[2]))
{
    // D is assigned only from a text that is present: with neither optional key it stays unset,
    // and a missing second key keeps the first one's text.
    if (Ref<String> first = OptionalRecordText(decoded, kFirstOptionalKey))
        D = first;
    if (Ref<String> second = OptionalRecordText(decoded, kSecondOptionalKey))
        D = second;
}

Ref<managed::List<Ref<FourTextRecord>>> FourTextRecord::ParseList(const Ref<DecodedList>& decoded)
{
    Ref<managed::List<Ref<FourTextRecord>>> records = managed::New<managed::List<Ref<FourTextRecord>>>();
    // A null list is an error, whereas an empty one gives an empty result.
    if (!decoded)
        managed::Throw<managed::NullReferenceException>("No list to read entries from.");
    for (const Ref<managed::Object>& element : *decoded)
        records->Add(managed::New<FourTextRecord>(DecodedRecordObject(element)));
    return records;
}

// For id 7, name Ann and text Hi this gives "Entry Ann (Hi) #7".
Ref<String> FourTextRecord::ToString()
{
    return String::FromUtf8("Entry ") + B + String::FromUtf8(" (") + C + String::FromUtf8(") #") + A;
}
}  // namespace Game
