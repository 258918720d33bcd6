<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>Main</name>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>This program requires administrator privileges</source>
        <translation>This program requires administrator privileges</translation>
    </message>
    <message>
        <location filename="../../app/settingswarning.cpp" line="0"/>
        <source>Please right click to run as administrator</source>
        <translation>Please right click to run as administrator</translation>
    </message>
</context>
</TS>
