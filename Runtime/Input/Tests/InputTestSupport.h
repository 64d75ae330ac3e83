#pragma once
// The input tests' start-up: the object model, the scene services and the
// input manager registered once, with the key-name tables built by the class
// init callbacks.

namespace inputtest
{
void StartInputClasses();
}
