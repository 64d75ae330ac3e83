/*
 * Turns decoded JSON objects into records of six texts and prints them. ParseList converts each
 * element to an object and passes it to the constructor, which reads every key as required.
 */
#include "Game/Services/SixTextRecord.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::SixTextRecord, Game::kGameImage, "", "SixTextRecord")
{
    MANAGED_FIELD(A);
    MANAGED_FIELD(B);
    MANAGED_FIELD(C);
    MANAGED_FIELD(D);
    MANAGED_FIELD(E);
    MANAGED_FIELD(F);
    MANAGED_METHOD(ParseList);
}

namespace Game
{
using managed::Ref;
using managed::String;

// The order of kKeys decides which text lands where: A takes "id", B "name", and so on to F with
// "date". Reordering the keys also changes what ToString prints.
SixTextRecord::SixTextRecord(const Ref<DecodedObject>& decoded)
    : A(RequiredRecordText(decoded, kKeys[0])), B(RequiredRecordText(decoded, kKeys[1])),
      C(RequiredRecordText(decoded, kKeys[2])), D(RequiredRecordText(decoded, kKeys[3])),
      E(RequiredRecordText(decoded, kKeys[4])), F(RequiredRecordText(decoded, kKeys[5]))
{
}

// A null list throws, while an empty one gives an empty result.
Ref<managed::List<Ref<SixTextRecord>>> SixTextRecord::ParseList(const Ref<DecodedList>& decoded)
{
    Ref<managed::List<Ref<SixTextRecord>>> records = managed::New<managed::List<Ref<SixTextRecord>>>();
    if (!decoded)
        managed::Throw<managed::NullReferenceException>("No list to read entries from.");
    for (const Ref<managed::Object>& element : *decoded)
        records->Add(managed::New<SixTextRecord>(DecodedRecordObject(element)));
    return records;
}

// With A "7", B "News", C "Hi", D "u" and F "May" this gives "Entry News (u, Hi, May) #7"; E is
// left out.
Ref<String> SixTextRecord::ToString()
{
    return String::FromUtf8("Entry ") + B + String::FromUtf8(" (") + D + String::FromUtf8(", ") + C +
           String::FromUtf8(", ") + F + String::FromUtf8(") #") + A;
}
}  // namespace Game
