<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>No error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>Failed to read data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>Failed to write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>Failed to read and write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>Error occurred during connection.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>Configuration error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>Timeout error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>Protocol error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>Reply aborted error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>Context not found.</translation>
    </message>
</context>
</TS>
