# The resource library: the texts and dialog layouts (and later the menus and help topics) that
# the add-in shows, by number. Lines of [strings] read "id<TAB>text"; \n, \t and \\ are escapes.
# A section [dialog ID] holds a dialog's layout: caption, style, size and control lines, with
# tab-separated fields, in pixels (host/ui/dialog_layout.h describes them).

[strings]
100	KivoWord
101	%1 does not exist or can not be loaded.
566	GenerateBatch
567	GenerateDoc
568	RefreshDomains
569	GenerateReport
570	GenerateSection
571	SectionWizard
572	AddKivoCommand
573	ModifyKivoCommand
574	DeleteKivoCommand
575	EditKivoLink
576	VisitSource
577	AdjustKivoLinks
578	SelElement
579	UpgradeDocument
580	ShowCommands
581	_CommandsVisible@0
582	_KXEHelp@4
583	_SetShowCommands@4
584	KivoOptions
585	OnExtHelp
586	AboutKivo
587	Kivo could not register its commands with Word; they cannot be run from Word's command list.
588	KivoHelp
589	GettingStarted
590	_RemoteReportWizard@4
40001	The run wrote messages to its log. Show the log?
40002	The document process was cancelled.
40003	The document process has finished.
40007	(%1)
40010	The links of the document were adjusted.
40011	No object of the list is shown as %1.
40013	The links could not be adjusted: %1
40014	Choose the object the link is to point to.
40015	There is no document whose links could be adjusted.
40017	Start again with nothing chosen? No closes the editor.
40019	The command at the selection cannot be shown in the dialog. Do you want to start a new one in its place?
40020	The OPEN command cannot be shown as it is. Start again with the first class?
40021	The REPEAT command could not be read. Start again with nothing chosen? No closes the editor.
40026	The document has unsaved changes. Save it and generate the report?
40027	The document has unsaved changes. Save it and generate it in place?
40030	Give a value to every argument of the OPEN command.
40031	Please give the command a name.
40032	The OPEN command needs a name.
40033	Messages of the generation of %1
40034	Messages of the upgrade of %1
40035	Link conversion of %1
40036	There is no attribute %1 that a DISPLAY command can show.
40037	There is no relationship %1 that a REPEAT command can follow.
40039	Neither the document's folder nor the current folder is known.
40041	The Kivo home folder or resource folder is not set.
40043	The Section Wizard could not make the column of its schema list.
40044	The Section Wizard could not lay out its window.
40046	The file or folder %1 does not exist.
40047	Generate Section
40048	Changes made by the generation of 
40049	Getting Started: Welcome
40050	Getting Started: Choose a Template
40051	Getting Started: Save a Copy
40052	Getting Started: Your First Report
40053	A row of the condition is not complete: choose its attribute and its value.
40054	A sort key has no attribute: choose one, or delete the row.
40055	Object without a region: 
40056	the converted link would be longer than 255 characters; it is left as it was.
40057	Converted the OPEN command 
40058	Converted a %1 link: ...%2
40062	Region of an object no longer found:
40063	The document has been checked.
40065	Generating in place...
40066	the OPEN command has no arguments.
40067	the link has no arguments.
40069	The object of a REPEAT cannot be written as a link.
40075	The commands around this place cannot be read.
40076	The picture cannot be evaluated:
40077	The DISPLAY command cannot be evaluated here.
40079	The last element inside a region cannot be read.
40080	The document has no file name.
40082	The text of a LINK region cannot be read.
40084	The element before this one cannot be read.
40088	The value of %1 held characters a document cannot hold; each was written as a space.
40089	Evaluating REPEAT 
40090	The value cannot be evaluated:
40091	OPEN
40092	LINK
40093	Generating in place
40094	Generating the report
40095	Preparing the generation...
40096	Starting the document check...
40097	An element before a REPEAT that is no region and no DISPLAY is not checked.
40098	The REPEAT that this OMIT or OTHERWISE names cannot be read.
40099	The DISPLAY command cannot be read.
40100	The REPEAT command cannot be read.
40101	The LIMIT command cannot be read.
40102	The links have been adjusted.
40103	A line of the link report could not be written.
40106	Turning tables back into text...
40107	Turning table regions into tables...
40108	Checking the document...
40110	Adjusting the links of the document...
40112	REPEAT %1 evaluated
40113	Generating the report...
40118	Starting the link adjustment...
40121	The OPEN command cannot be read; it was left as it was.
40122	The DISPLAY command cannot be read; it was left as it was.
40123	The object of this LINK cannot be made again; the LINK was left as it was.
40124	The REPEAT of this MASTER cannot be read; it was left as it was.
40125	The REPEAT command cannot be read; it was left as it was.
40126	The LIMIT command cannot be read; it was left as it was.
40127	The REPEAT that this OMIT or OTHERWISE names cannot be evaluated.
40128	The REPEAT %1 cannot be evaluated.
40129	The LIMIT condition cannot be evaluated.
40130	The text of a DISPLAY command cannot be read.
40131	The text of the REPEAT that this OMIT or OTHERWISE names cannot be read.
40132	The text of a REPEAT command cannot be read.
40133	The text of a LIMIT command cannot be read.
40134	The REPEAT that this OMIT or OTHERWISE refers to cannot be evaluated.
40135	The REPEAT that this OMIT or OTHERWISE names is not found.
40136	A picture attribute in a text field is not checked.
40137	the converted OPEN command cannot be written.
40139	the text is not an object link.
40140	The OPEN comment could not be rewritten:
40141	The LINK comments could not be rewritten:
40142	The LIMIT condition around this place cannot be evaluated.
40143	Upgrading the commands...
40144	Links adjusted in %1
40147	add a command
40148	The document holds links to source objects, which a change of its commands can break. Do you want to 
40149	The document %1 holds no commands to generate.
40150	The document %1 is a generated report; generate its template instead.
40151	The document is read-only. Save it under another name first.
40152	The document has never been saved. Save it first.
40153	There is no command at the selection.
40154	Select exactly one command, or place the insertion point in it, to delete it.
40155	delete the command
40156	The document %1 already exists. Continue?
40157	The document holds no command markers.
40158	This element cannot be edited.
40159	The first command of the template is the end of a region; no command is found at the cursor.
40160	The extended help could not be shown.
40161	The extended help is not available.
40162	The command could not be removed.
40166	The Word domain could not be built: %1
40167	The domain extension file could not be loaded: %1
40168	A domain schema could not be loaded: %1
40170	The folder %1 could not be created.
40172	Commands cannot be edited now.
40176	Select exactly one command, or place the insertion point in it, to change it.
40177	change the command
40178	The insertion point is inside a DISPLAY field; no command can be added there.
40179	The selection cannot be made a command region: it must begin and end in one region, outside DISPLAY fields.
40180	No command region encloses the insertion point. Generate the whole document?
40181	No source object is linked to this place.
40184	The commands of the template do not fit together
40185	The home folder (KIVO_HOME) or the user data folder (USER_DATA) is not set.
40188	The settings file %1 does not exist.
40189	The end of a region before the cursor has no start before it.
40190	The commands of the template fit together.
40191	The OPEN command at position %1 cannot be read.
40192	The schema extension stored for the domain %1 cannot be read.
40193	LINK commands are neither changed nor deleted here; use Edit Link.
40194	Word is busy. Close any open dialog in Word and try again.
40196	The answer line %1 is more than the class %2 has constructor arguments.
40197	The object is not a structured element of a Word document.
40198	%1 on line %2.
40199	A generated region stands in the template; regenerate the report in place instead.
40201	Only a LINK region can be linked to another object.
40202	The two sides of the comparison have different value types.
40203	The REPEAT command's text cannot be read.
40204	No command to change is selected.
40205	The DISPLAY command cannot be read.
40206	The LIMIT command cannot be read.
40207	The object of the LINK region cannot be made.
40208	The OPEN command gives no object here.
40209	The name %1 stands for objects of class %2, yet the class written after it is another: write %2 there, or name a command whose objects are of the class written.
40210	The REPEAT command cannot be read.
40211	The attribute %1 is already defined.
40212	The relationship %1 has no source attribute.
40213	An object of the class %1 is not an object of the remote class %2.
40214	The object is not a file or folder.
40215	A domain of that name already exists.
40216	An OMIT or OTHERWISE command has nothing to change.
40218	No open document has this id.
40219	No open document has the id %1.
40220	No document is given: its id is 0.
40221	A document name is needed to find the document.
40222	No command around this DISPLAY has its source name.
40223	No Word window shows this document.
40224	the region has no object link
40227	The element image %1 gives no position.
40229	The folder %1 cannot be listed.
40230	Word could not open the document
40231	The command cannot be removed
40233	%1 could not be opened with its program.
40234	The document cannot be saved
40235	Word is showing the print preview. Close it and try again.
40236	The document cannot be made the active one
40237	A folder cannot be opened with a program.
40238	A LIMIT has no source object of its own.
40239	The arguments do not match the constructor arguments of the class.
40240	The class %1 does not exist in the domain %2.
40243	The OPEN element holds no command.
40244	A structured element is made from WriteImage, from Filename with ObjId, or from Filename with ElementName and ParagraphNumber.
40245	The attribute or class of the condition cannot be found in the schema.
40246	The object text is not well formed.
40247	The source %1 is of another class.
40249	The domain library %1 is not in the folder %2.
40250	The domain library %1 in the folder %2 cannot be loaded.
40252	The element spanning the whole document could not be made.
40253	no Word window shows it
40255	Nothing has been written to this output document yet.
40256	The document is not in the list of open documents.
40257	The document is read-only.
40259	The document's name cannot be read: no document is given.
40260	The schema file %1 cannot be read: %2
40262	A class of the schema file names one argument section twice.
40263	The element handle holds no element.
40264	The command has no END marker.
40265	The END marker has no START marker.
40266	The two prefix files do not have the same number of lines.
40268	No document is given to lock, unlock or track changes in.
40270	The file name is empty.
40271	The REPEAT's path has no step to many objects: end it with N= and a relationship to many, such as N=Records; kivo schema DOMAIN CLASS lists them as n-ary.
40273	Word could not show the document %1.
40274	The command failed: %1
40275	Waiting for the command failed: %1
40276	Cannot copy %1 to %2: the destination file already exists.
40277	Cannot copy %1 to %2.
40278	The command could not be started: %1
40280	The command's output file %1 could not be read.
40281	The command failed: %1
40282	The domain extension file %1 failed: %2
40283	The LIMIT condition around this place selects no object.
40284	The DISPLAY command text is empty.
40285	The DISPLAY element holds no field.
40287	The parent of the object is not a folder.
40288	The element is not an OPEN command and cannot be used as one.
40289	The element is not a DISPLAY command and cannot be used as one.
40290	The element is not a command region and cannot be used as one.
40291	The command's class %1 is not the class of its source.
40292	The object is not a Word document.
40293	The name of the file is missing.
40294	The element is not a DISPLAY command.
40295	The element is not a REPEAT, LIMIT, LINK or MASTER region or a plain range.
40297	The picture's format is missing or unknown.
40299	The prefix file %1 cannot be used: %2
40301	The command names no attribute.
40302	The class has no attribute named %1.
40303	The chosen class cannot be found.
40304	An argument does not fit the constructor arguments of the class.
40305	The class %1 cannot be found in its domain.
40306	The domain %1 cannot be found.
40307	A sort key names an attribute that the repeated class does not reach.
40310	The chosen domain cannot be found.
40311	The class of an operand of the condition cannot be found.
40312	A new command cannot be placed here.
40313	The command at the selection holds no text.
40314	The command's path no longer leads to its attribute.
40315	The class of the objects the command ranges over cannot be found.
40316	The height must be a number greater than 0.
40317	A DISPLAY or a region other than a REPEAT must be selected.
40318	The command at the selection cannot be read.
40319	The undefined object has no attributes or relationships.
40320	Row %1 of the condition is not valid.
40321	Choose an attribute.
40322	Choose the class of the objects the command is for.
40323	A REPEAT or LIMIT command can be put only around a selection of text, not around a command.
40325	The chosen path does not lead to a class.
40326	A REPEAT before this place has no END.
40327	The classes that %1 may belong to cannot be listed.
40328	Choose the object the command starts from.
40329	The command of class %1 cannot be read (the dialog shows %2).
40330	The width must be a number greater than 0.
40331	The class already has an attribute %1.
40332	The class test compares a class of the domain %1 with a class of the domain %2.
40333	the element holds a command of another kind
40334	Keyword attributes can be defined only on attributes of type String.
40335	No REPEAT is pending after the regions of a MASTER.
40336	A LINK region stands outside a MASTER region.
40337	The command is too long: its stored form may hold at most 32766 characters.
40338	No marker with the same command text closes this command.
40339	A MASTER follows the END of the REPEAT where the MASTER END belongs.
40340	A REPEAT has no source object of its own; select one of its regions.
40342	A DISPLAY END stands where its DISPLAY belongs.
40343	The DISPLAY has no END.
40344	The LIMIT has no END.
40345	The LINK region is not closed, or holds a REPEAT outside a MASTER.
40346	The MASTER END does not follow the END of its REPEAT.
40347	The REPEAT has no END.
40348	An END of a LIMIT has no LIMIT.
40349	An END of a LINK has no LINK.
40350	The display settings do not fit the chosen attribute.
40352	A relationship path cannot go on after a relationship to several objects.
40354	No document object is given.
40355	The domain library of %1 cannot answer queries.
40356	The domain %2 returned no object for %1.
40357	The domain %2 returned no picture for %1, so the report shows none there.
40358	The command needs a name.
40359	An OMIT needs a REPEAT after the selection.
40360	no document is given
40362	No document is given to save, rename or close.
40363	The chosen class cannot be reached by the path.
40364	There is no command marker at the selection.
40365	No command element could be found at the selection.
40366	There is no further command marker.
40367	Place the insertion point without selecting text.
40368	The marker is neither a START nor an END marker.
40369	An OTHERWISE needs a REPEAT before the selection.
40370	The REPEAT command's text cannot be read from the document.
40371	No record of the file has the key that was asked for.
40372	The MASTER holds no REPEAT.
40373	The REPEAT command needs a name.
40374	Select the text the command is for.
40375	No element is selected
40376	No command around this place opens an object to use.
40377	A command name may not hold a blank or any of : . = | ,
40378	A REPEAT name holds no blank and none of the characters : . = | ,
40379	A command name cannot hold a blank or any of the characters : . = | ,
40380	The command needs a name.
40383	Its name has not been read from Word.
40384	The region element holds no command region.
40385	The element is not an OPEN command.
40386	The OPEN command binds no object in the report.
40387	The OPEN element is not part of a Word document.
40388	The DISPLAY element is not part of a Word document.
40389	A remote attribute must be of type string or filename.
40390	No command encloses the insertion point.
40391	The document handle holds no Word document.
40392	The element holds no element of a Word document.
40393	The selection is not on a command of this kind.
40394	%1 was not found.
40395	An object of class %1 has no file or folder name.
40396	the handle holds no document
40397	An object of class %1 is not a file: it has no text or picture.
40398	%1 is not a class that a remote object can be used as.
40399	The domain %1 is not a file-system domain.
40400	%1 is not in the form DOMAINNAME.CLASSNAME.
40401	An object of class %1 is not a record of a file.
40402	An argument of the object has no value.
40404	The object has no values to show.
40405	The object has no arguments to convert.
40406	A persistent identifier must be of type string or filename.
40407	The object is undefined.
40408	The primary link is empty
40409	The object is not a structured element of a Word document, so it has no related elements.
40411	The REPEAT stands outside a MASTER region.
40412	A REPEAT command cannot span several table rows: select cells of one row.
40413	The selection is not in a LINK region.
40414	The LINK region has no REPEAT beside it.
40415	A REPEAT must stand directly inside a MASTER region.
40417	The object has no value that %1 can use.
40418	Word could not save the document.
40419	The object text does not fit its class.
40420	The selection starts on the end marker of a command.
40421	The active document has no name.
40422	select a command region or a DISPLAY.
40423	This domain cannot select objects.
40424	The picture's width or height is missing.
40425	The picture's unit code is missing.
40426	The picture's file name is missing.
40428	%1 is not a source open at this place.
40429	The line "%1" does not begin with "/".
40430	The command ran successfully.
40431	The schema file does not follow the schema grammar; the log names the line.
40432	A REPEAT command can repeat a row only of a table with one or two rows.
40433	The %1 has no object related by %2.
40435	No temporary file could be made for the command %1.
40439	The LIMIT condition cannot be evaluated.
40440	The OPEN command cannot be evaluated.
40441	The REPEAT %1 cannot be evaluated.
40442	The document has no element that spans it.
40443	The file %1 cannot be opened.
40444	No more domain libraries can be loaded for the domain %1.
40445	The LIMIT has no END.
40447	The command has no value to show.
40448	The relationship leads to no object.
40449	The condition has no operator.
40450	The value tested against the list is undefined.
40451	This element has no source object.
40452	The pattern takes too many steps to match; the comparison is not decided.
40453	The object cannot be made in that way.
40454	The element is of an unknown class.
40455	The object is not an element of a Word document.
40456	Line %1 of the schema file names the unknown class %2.
40457	A DISPLAY is not followed by its END.
40458	This command is not expected here.
40459	The choice of the section was cancelled.
40460	The value %1 does not meet the criteria %2.
40461	The object has no arguments to write.
40462	Kivo is working
40464	Internal error
40465	Node element error
40466	Invalid remote handle
40467	Marker evaluation error
40468	Link context error
40469	Field editor error
40470	Domain error
40471	Decoding error
40472	Link remapping error
40473	Ordering error
40474	Command load error
40475	Condition error
40476	Attribute error
40477	Template or domain error
40478	Marker partner error
40479	Handle kind error
40480	Conversion error
40481	Save as error
40482	Resource error
40483	Command error
40484	Remote domain error
40485	Document access error
40486	Element error
40487	Expression error
40488	Command evaluation error
40489	Not available
40490	Invalid OPEN arguments
40491	Invalid field
40492	Editor error
40493	Primary link error
40494	Element tree error
40495	Master section error
40496	Display modifier error
40497	Document error
40498	Comment navigation error
40499	DISPLAY error
40500	Selection kind error
40501	Invalid entry
40502	Selection error
40503	No related object
40504	File system error
40505	Object error
40506	Document not registered
40507	Wrong element kind
40508	Connector element error
40509	Not implemented
40510	Link resolver error
40511	Remote object error
40512	Field element error
40513	Word operation error
40514	Word error
40515	Document save error
40516	Marker pairing error
40517	Word interface error
40518	Success
40519	Link resolution error
40520	Generation error
40521	Variable expansion error
40522	Remote query error
40523	Operation failed
40524	Unknown error
40525	Encoding error
40526	A marker of no known command kind was passed over.
40527	The template has not been saved yet. Save it now and export its command tree?
40534	The XML generator is not installed, so no remote report can be made.
40535	The generation was not started.
40536	The document could not be opened: 
40537	The file %1 cannot be examined, so the document was not saved.
40538	The domain %1 is not known: %2
40539	The first argument must be typed, not taken from the tree.
40540	The argument after the first must be typed, not taken from the tree.
40557	The value %1 leads to no text attribute of an object available here.
40566	The condition cannot be shown in full as rows of the grid. It is kept as it stands unless you change the rows.
40567	The value %1 is not a number.
40568	Only a text attribute can be asked for when the report is generated.
40571	The modifier text cannot hold a colon (:).
40572	A modifier text of one character is not kept when the command is read again. Write the command anyway?
40591	The report is incomplete: it stops after "%1", where the generation stopped.
40592	The report is incomplete: the generation stopped before anything was written into it.
40593	record %1 of %2
40594	Saving the report...
40595	The generation was cancelled before the report was saved: it is written to its end, and it was not saved.
40596	The generation was cancelled: the report stops after "%1", and it was not saved.
40597	The generation was cancelled before anything was written into the report, and it was not saved.
40598	The generation was cancelled before the report was made; the file under its name was not touched.
40599	The report was not saved: the file under its name is as it was before the run.
40601	The report made in place was not saved, as its commands do not pair: %1. The document and its previous copy are as they were before the run: generate the report anew.
40602	The report made in place was not saved, as its regions are not those the run made: %1. The document and its previous copy are as they were before the run: generate the report anew.
40603	The report made in place was not saved, as a row of its tables is not the template's: %1. The document and its previous copy are as they were before the run: generate the report anew.
40600	Reading the commands...
40624	Repository artifact error
52000	Changes found in 
52001	Messages of the check of 
52002	Changed
52003	Added
52004	Deleted
52005	An error line could not be linked to its bookmark.
52006	Kivo
52007	Loading the schemas of the template's domains...
52008	Upgrading the document
52009	A recursive REPEAT stops after %1 levels.
52010	A recursive REPEAT reaches an object that encloses it; the level ends there.
52011	%1 is kept as it was, as the answer was not to replace it: no report was written.
52012	The table information of this MASTER does not have the proper form
52130	paragraph %1
52131	paragraph %1: "%2"
52132	The file %1 was not found at %2; a relative name starts at the template's folder.
52133	The file %1 was not found.
52134	The folder %1 was not found at %2; a relative name starts at the template's folder.
52135	The folder %1 was not found.
52136	The file or folder %1 was not found at %2; a relative name starts at the template's folder.
52137	The file or folder %1 was not found.
52138	%1 is a folder, not a file.
52139	%1 is a file, not a folder.
52140	%1 is neither a file nor a folder.
52090	The commands are nested more than %1 deep; the template is not generated.
52192	(the same in %1 records)
52193	%1 was saved with its commands shown (Kivo > Show Commands): the report leaves their labels out. Save the template again to leave them out of its file.
52194	The REPEAT starts in one table cell and ends outside it. To repeat a table row, add TABLEINFO:A:0: to the MASTER before the table and put the REPEAT at the row's start, the ENDREP at its end (template guide: The table command).
52195	The REPEAT repeats the rows of a table that stands in a cell of another table, which a document generated in place cannot hold yet. Generate a separate report (Generate Report), or put the table outside the other one (template guide: The table command).
52196	The ENDREP of a REPEAT over a table row stands before the row's last cell, so the REPEAT would take part of the row. Put the ENDREP at the end of the row's last cell (template guide: The table command).
52197	The repeated table row holds a table in a cell before its last, or at the very start of its last cell, which a report cannot hold yet. Put that table in the last cell after a paragraph, or after the repeated table (template guide: The table command).
52199	The table of a REPEAT over a table row goes on after the repeated row, which a report cannot hold yet. End the table with the repeated row; put a total row in a table of its own after the ENDMAST (template guide: The table command).
52200	The text after the ENDREP in the repeated table row's last cell is left out of every row: move the ENDREP to the end of the cell to repeat the text, or put the text after the table.
52201	The rows of the REPEAT %1's table have %2: a column was added to them or taken from them, so a new record's row would not fit. Take it out again (or put it back), or add it to the template's row and generate a separate report (Generate Report).
52210	The REPEAT over a table row goes down levels (its MASTER names a nested REPEAT), which a document generated in place cannot hold yet. Generate a separate report (Generate Report), or write the REPEAT over paragraphs (template guide: The table command).
52211	The repeated table row holds a table in a cell, which a document generated in place cannot keep for the next run yet. Generate a separate report (Generate Report), or put the table after the repeated table (template guide: The table command).
52212	A cell of the row a run wrote for a record holds a table, which the next run would lose as it writes that row again from the template's. Move the table out of the repeated rows, or remove it, and generate again.
52215	The records of %1 share a key, so two regions an earlier run wrote for them stand for one record, and the regions nested in them cannot be written again. Add a #KEY_FIELDS header line to the file naming the fields that tell its records apart.
52150	The document %1 is open in another program: its lock file %2 is beside it. Close it there first, or delete a lock that a program which ended left. Replace it all the same? (--answer 52150=Yes)
52151	The comment with the initials %1 holds no command, so it stays an ordinary comment: write the command in its text, or give it other initials.
52152	The setting %1 is not set: set it in the environment or in the Settings section of kivo.ini.
52153	The condition compares %1 with %2: write the constant as the attribute's kind, S30 for a text, N30 for a number.
52154	The DISPLAY of %1 has no format: end its text with one, such as :SAAA: for the text as it stands.
52155	The name of the domain is empty: write a domain's name there, such as FileSys (kivo schema lists the domains).
52156	The name of the class is empty: write the name of one of its domain's classes there (kivo schema DOMAIN lists them).
52157	The name of the attribute or relationship is empty: write one of its class's names there (kivo schema DOMAIN CLASS lists them).
52158	The command's text is cut short: it starts with its letter, its name, its domain and its class, each followed by a colon, as in C:People:FileSys:File:.
52159	The name of an argument is empty: write the name of one of its class's attributes before its =, such as Filename=people.csv (kivo schema DOMAIN CLASS lists them).
52160	No OPEN command before this one, and no REPEAT around it, has the name %1: write one of their names in this command's text (an OPEN's name follows its C:, as People in C:People:FileSys:File:), or add an OPEN of that name.
52180	The pattern "%1" cannot be used: %2.
52181	the [ at character %1 opens a bracket class that no ] closes (write \\[ for the bracket itself)
52182	the group \\( at character %1 is never closed with \\)
52183	the \\) at character %1 closes no group opened with \\(
52184	the group \\( at character %1 is the tenth, and a pattern holds at most nine
52185	the back-reference at character %1 names a group that is not closed before it
52186	the backslash at character %1 ends the pattern with nothing to escape (write \\\\ for the backslash itself)
52187	the count \\{ at character %1 is not \\{m\\}, \\{m,\\} or \\{m,n\\} with whole numbers up to 255 and m not above n
52188	the count \\{ at character %1 follows nothing it can repeat: a character, . or a bracket class
52189	it is too long: from character %1 on it no longer fits the 1024 bytes a compiled pattern may take
52190	The file %1 is not UTF-8 text throughout: line %2 is the first to hold bytes that are no UTF-8 character (as Latin-1 letters are), and the report shows each as �. Save the file as UTF-8.
52191	the * at character %1 follows nothing it can repeat (write .* for any text, or \\* for the star itself)
52300	Did you mean %1?
52301	Write it without the blanks around it.
52302	kivo schema lists the domains.
52303	kivo schema %1 lists its classes.
52304	kivo schema %1 lists its attributes and relationships.
52305	The domain "%1"
52306	The attribute "%1" of the class %2
52307	The relationship "%1" of the class %2
52308	The class %1 has no argument named "%2".
52309	kivo schema %1 lists its constructor arguments.
52310	A sort key is not written as it must be: a key is flags:domain:class:path:attribute, such as :FileSys:DirectoryObject::SimpleName after the sort order's own colon; count the colons before it (%1).
52311	The DISPLAY's format does not start with a kind of value: S (text), N (number), B (true or false) or G (picture), then its letters, such as SAAA (%1).
52312	The format's letters are not those its kind takes: S takes case, punctuation and spacing (SAAA, SCAP), N a number form and a case (NIA), B a case (BA), G a mode and a case (GAA) (%1).
52313	The comment with the initials %1 is not read as a command: a command's initials are its keyword in capitals, %2; write them so.
52314	The file %1 names no field delimiter, so its records are split at blanks, yet its first record holds "%2": if that separates its fields, make "#FIELD_DELIMITER %2" the first line of the file.
52220	The condition is not in prefix form: its operator comes first, then its two operands, each with its kind (==A:FileSys:FileRecord::Field03:SLeeds). Most often a colon too few or too many moved another field there: count the colons.
52221	An operand does not start with its kind: a text is S and the text (SLeeds), a number N and the number, true and false T and F, an attribute A and its class and name (A:FileSys:FileRecord::Field03); an I's items too: SLeeds,SYork (%1).
52222	The comment with the initials %1 holds a command, yet its initials are no keyword, so it is read as a command's start: a command's initials are its keyword in capitals, %2; write them so.
52223	The name %1 is opened a second time: the commands after this OPEN use what it opens, no longer what the OPEN before it opened; if both are wanted, give this OPEN a name of its own.
52224	The file %1 declares the field delimiter "%2", yet its first record holds none
52225	and seems split by "%1": if that separates its fields, make the header line "#FIELD_DELIMITER %1".
52330	The command's text does not start with the letter its keyword calls for and a colon: an OPEN's text starts C:, a REPEAT's R:, a LIMIT's S:, a DISPLAY's F: (%1).
52331	The OPEN's arguments are not written as they must be: after its class's colon, each is a name, = and a value of its kind, such as Filename=people.csv, separated by commas; kivo schema DOMAIN CLASS lists them (%1).
52332	The OPEN's class takes no arguments: write nothing after its class's colon, or open a class that takes them; kivo schema DOMAIN CLASS lists a class's constructor arguments (%1).
52333	The OPEN lacks an argument its class needs: give each of the class's constructor arguments, such as Filename=people.csv; kivo schema DOMAIN CLASS lists them (%1).
52334	An attribute operand is not written as it must be: it is A, the name of the command whose object it reads (or none, for the object tested), its domain, class, path and attribute, separated by colons: A:FileSys:FileRecord::Field03 (%1).
52335	A constant is not written as it must be: a number is N and the number (N30, N-2.5), a text S and the text (SLeeds), true and false T and F, a picture G and its file's name (%1).
52336	The DISPLAY's text is not written as it must be: F:, the name of the command whose object it shows, its domain, class, path, attribute and format, each closed by a colon: F:Row:FileSys:FileRecord::Field02:SAAA: (%1).
52337	The DISPLAY shows a picture without a picture format: show a graphic attribute with a G format, such as GAA (%1).
52338	The format is not one for the attribute's kind of value: S formats show texts, N numbers, B true or false, G pictures; kivo schema DOMAIN CLASS lists each attribute's kind (%1).
52339	The format holds a code its kind does not know: write the letters the template guide's formats give, such as SAAA, NIA, BA or GAA (%1).
52340	The IN condition is not written as it must be: it is I, an operand, a colon and the items separated by commas, each with its kind: IA:FileSys:FileRecord::Field03:SLeeds,SYork (%1).
52341	The class test is not written as it must be: it is C, a colon, a domain, a colon and a class, such as C:FileSys:File; a command's name, domain and class, separated by commas, may stand after the C (%1).
52342	The comparison's operator is not one there is: == equal, != not equal, < <= > >= in order, =~ and !~ a pattern; a lone = is none (%1).
52343	The condition does not start with a letter a condition takes: A and O join two conditions, N turns one round, P holds one, I tests a list, C a class; a comparison starts with its operator (%1).
52344	The REPEAT's text is not written as it must be: after its class come the name of the command whose objects it goes over, its domain, class and path, each closed by a colon: R:Row:FileSys:FileRecord:People:FileSys:File:N=Records: (%1).
52345	The LIMIT's text is not written as it must be: after its class come the name of the command whose object it tests, its domain, class and path, each closed by a colon, then the condition: S:Big:FileSys:File:Files:FileSys:File:: (%1).
52346	After the LIMIT's two dots comes OMIT or OTHERWISE, whole and nothing after it: S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT (%1).
52347	A step of the path has no =: a step is S= and a superclass or U= and a relationship (a REPEAT's last, N= and one), separated by dots: S=DirectoryObject.U=ParentDirectory. Most often a colon too few or too many moved another field there: count the colons.
52348	A step of the path is not one this command takes: a step is S= and a superclass, or U= and a relationship to one object; N= and one to many only last in a REPEAT's path. Most often a colon too few or too many moved another field there: count the colons.
52349	The command lacks a part it needs, so it cannot be written or used: write its text as the template guide shows, or make it again with its editor (%1).
52350	A part of the command has no written form, so the command cannot be written: make it again with its editor (%1).
52351	The condition compares values of different kinds, or an undefined one: write each constant as its attribute's kind, S30 for a text, N30 for a number (%1).
52352	The condition reads an attribute the repository cannot filter on, so each object read is tested instead (%1).
52353	A name in the command's text is not one its class has: kivo schema DOMAIN CLASS lists its attributes and relationships (%1).
52354	The sort key's flag %1 is not one there is: its flags, before the key's first colon, are F (letter case ignored), N (as numbers) and R (the greatest first), each only when wanted, such as NR:FileSys:FileRecord::Field04
52355	The LIMIT's condition ends before its text does: "%1" is left after it. An A or O joins two conditions; for three, write one before each pair: O==...:SLeeds:O==...:SYork:==...:SHull
52356	The command's text is not written as it must be: compare it with its command's form in the template guide, colon by colon (%1).
52357	The name of the attribute is empty: write one of its class's attributes there; kivo schema %1 lists its attributes and relationships.
52358	The REPEAT's name is empty: write after its R: the name the commands inside it use for its objects, as Row in R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:
52230	The document %1 is open with changes that were not saved, and generating the report replaces it: those changes will be lost. Continue? No keeps them: save or close that document first.
52370	The file %1 is split at %2,
52371	and one of its records has %1, so %2 shows <FIELD INDEX OUT OF RANGE> there: if another character parts its fields, name it in the header line #FIELD_DELIMITER; else show a field every record has.
52372	The file %1 keys its records by the header line "%2",
52373	yet one of its records has %1, so its key is <INVALID UNIQUE KEY>: name in #KEY_FIELDS only fields every record has (without the line, the first field is the key).
52374	The file %1 starts its records with the line "%2",
52375	which is meant as a header line, yet a header line has no blank after "#": write it "%1".
52376	The OPEN %1 gives its argument %2, a file name,
52377	the text %1, which is read as a file name: a whole path, or one from the template's folder.
52378	The WriteImage "%1" names no element of a document, so the OPEN stands for none and its values are empty: write the document's whole path, "@" and the position of a command's start comment in it, such as %2.
52379	The comment with the initials %1 holds a command, yet its initials are no keyword; as they begin with END, it acts as its command's END: a command's initials are its keyword in capitals, %2; write them so.
52380	The attribute %1 is a text attribute of a repository, as all of them are, whatever they hold: write an S format, such as SAAA (%2).
52381	The condition compares %1 with %2: the attribute is a text attribute of a repository, as all of them are, whatever they hold; compare it with S and a text, such as S30.
52382	The sort order starts with a colon, or U: to drop repeats, not with "%1": most often a colon is missing. Three colons and the flags follow the path, N=Records:::NR:FileSys:FileRecord::Field04, two a condition, :SLeeds::NR:FileSys:FileRecord::Field04
52383	The REPEAT's condition ends before its text does: "%1" is left after it, and is no sort order, which starts with a colon. An A or O joins two conditions; for three, write one before each pair: O==...:SLeeds:O==...:SYork:==...:SHull
52384	The sort key ends with its attribute %1, yet "%2" follows it: a key's flags go before its first colon, NR:FileSys:FileRecord::Field04, and a second key after a comma, :FileSys:FileRecord::Field03,:FileSys:FileRecord::Field02
52385	The condition reads %1, which only objects of class %2 have,
52386	The sort key reads %1, which only objects of class %2 have,
52387	yet the command's objects are of class %1, neither above nor below those in the inheritance, so none of them has it: write an attribute of %1 there, or a path to the class that has it; kivo schema %2 lists them.
52388	The condition reads %1, which only objects of class %2 have, and none of the objects it tested here is one, so it compared none of them: read an attribute they have, or make the command's class the one that has it.
52389	The sort key reads %1, which only objects of class %2 have, and none of the objects it sorted here is one, so they keep the order they came in: sort by an attribute they have, or repeat over the class that has it.
52400	the attribute %1 of the object %2
52401	The command names no OPEN or REPEAT: the name after its first colon is empty. Write there the name of an OPEN before it or of a REPEAT around it, as Row in F:Row:FileSys:FileRecord::Field02:SAAA:
52402	The OPEN's name is empty: write after its C: the name the commands after it use for its object, as People in C:People:FileSys:File:Filename=people.csv
52403	The comment with the initials %1 holds no command: its text starts with a blank, and a command's text starts with its letter and colon (%2). Take the blank out.
52404	The comment with the initials %1 holds no command: its text starts with a small letter, and a command's letter is a capital. Write %2 at its start.
52405	The OMIT names the REPEAT %1, yet no MASTER of that name follows it: put the OMIT's region around that MASTER and its name after the OMIT's class, as Files in S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT
52406	The OTHERWISE names the REPEAT %1, yet no MASTER of that name comes before it: put the OTHERWISE after that MASTER and its name after the class, as Files in S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE
52407	The class's attributes are %1 (kivo schema cannot list a repository's classes: the OPEN of its container reads them).
52408	The class's relationships are %1 (kivo schema cannot list a repository's classes: the OPEN of its container reads them).
52410	The file %1 names no field delimiter: its line "%2" gives none it can take, so its records are split at blanks,
52411	yet its first record holds "%1": if that separates its fields, write that line "#FIELD_DELIMITER %1".
52412	The comment with the initials %1 holds no command: its text starts with "%2",
52413	and the text of its command starts with "%1": write that in its place.
52414	The OPEN %1 gives its argument %2 more than once, and only its first value is taken: give it once, with the value meant.
52415	The OPEN %1 gives no value to %2, and the question for it was cancelled, so the generation was not started: write the value after the = in the OPEN's text, or answer the question when it is asked.
52416	The text %1 in the condition ends at a colon, and "%2" after it is left over: a colon inside a text is written \\x3A, as in %1\\x3A%2.
52417	The REPEAT's text goes on after a | with "%1", which is no REPEAT's text: a | there starts a nested REPEAT. A | inside a text is written \\x7C, as in %2\\x7C%1.
52418	The domain's classes are %1 (kivo schema %2 lists only the classes it knows before the OPEN of a container reads the rest).
52419	OK generates this document in place: it keeps its commands, the regions written before keep their places, and its state before the run is saved as %1.
52420	OK writes the report beside the document as %1.
52421	The attribute operand names no attribute: the place of its name, after its path, is empty. Most often a colon too many moved the name one place on: count the colons, as in A:FileSys:FileRecord::Field03.
52422	the attribute %1 of %2
52423	the %1 with %2
52424	over the %2 of %1
52440	The row added under the row "%2" of the REPEAT %1 would go with that row, whose record is gone. Move it under a row that stays, or delete it, and generate again.
52441	The region written for the record %1 has lost its LINK comment, where the region starts: an edit deleted or moved the text it stood in. Undo that edit, or generate the report anew from its template.
52442	The region written for the record %1, which starts here, lost a comment to an edit (its ENDLINK, a DISPLAY or ENDDISP in it) or its cells merged with another record's. Undo that edit, or generate the report anew from its template.
52443	The paragraph added after the region "%2" of the REPEAT %1 would go with that region, whose record is gone. Move it after a region that stays, or delete it, and generate again.
52450	The REPEAT %1 has lost its REPEAT comment, which the report keeps hidden: an edit deleted it, most likely with the table it stood in, and its ENDREP is left here. Undo that edit, or generate the report anew from its template.
54000	Remove the OPEN command?
54001	Remove the DISPLAY command?
54002	Remove the REPEAT command?
54003	Remove the LIMIT command?
54005	DISPLAY Command
54006	REPEAT Command
54007	LIMIT Command
54008	Edit Link
54010	Adjusting the links
54011	Adjust Links
54601	Choose a folder or a file
54602	Choose a folder
54603	Give the values of the OPEN command's arguments. The generation needs them.
54604	Check the values of the OPEN command's arguments before the generation.
54605	OPEN %1: %2
54606	&Update the document in place (document process)
54607	&Mark the changes in the report
54608	Write a &change log
54609	&Regenerate the objects already written
54610	Sort by
54611	Numeric order
54612	Text order
54613	Descending
54614	Ignore case
54615	Attribute
54616	Operator
54617	Value
54618	Parameter
54619	Kind
54620	Value
54621	Typed
54622	From tree
54623	Add Command
54624	About Kivo
54625	Version 
54626	Prompt
54627	Values for %2 %1
54628	Type the value of each condition; every condition needs one.
54629	Give a value for this condition.
54632	The value of this condition is asked for when the report is generated.
54633	A class test (IS) cannot be asked for when the report is generated.
54634	Build 
54635	Component
54636	Version
54639	Kivo
54640	Kivo Options
54641	Folders
54643	General
54644	The documents folder may not contain any of these characters: 
54645	A suffix may not contain any of these characters: 
54661	Settings
54662	RecursionIndent
54663	GenSuffix
54664	RptSuffix
54665	ParaMarkerAfterRepeat
54666	GeneratedRptDir
54668	UserTemplatePath
54669	MaxRecursionLevel
54670	File or Folder
54671	&File
54672	F&older
54800	OPEN %1: %2
54801	DISPLAY %1%2
54802	REPEAT %1 over each %2
54803	%1 (recursive)
54804	 reached by %1
54805	 where %1
54806	 sorted by %1
54807	LIMIT %1 to each %2
54808	LIMIT %1
54809	OMIT for %1
54810	OTHERWISE for %1
54811	 where %1
55000	Choose the template to generate the report from.
55001	Click in the Hidden column to hide a template or show it again.
55002	&Hide Templates...
55003	&Show List
55004	Template
55005	Hidden
55006	Templates for %1
55007	Click Finish to generate a report from your copy of the template. The report opens in a new document, with a log of anything that went wrong.
55008	This wizard leads you from one of the installed templates to your first report: choose a template, save a copy of it to work on, and generate a report from the copy.
55100	Section Wizard
55101	Sources you can open
55102	Schema of %1
55103	Commands of %1
55104	Choose a Class
55106	Which class should the REPEAT over %1 go through?
55107	One click on an entry writes its command at once: a class an OPEN, an attribute a DISPLAY, a relationship a REPEAT. A single relationship goes one level in, "Go back to" one level out.
55200	Markers that do not fit:
55201	ends after a REPEAT end whose start is missing
55202	begins before a REPEAT start whose end is missing
55203	holds no REPEAT start as its first marker
55204	ends before a MASTER end whose start is missing
55205	begins after a MASTER start whose end is missing
55206	does not stand inside a MASTER region
55207	Markers without a partner:
55208	%1 without an end ( %2 )
55300	Repository error: 
55301	The repository session cannot be created: the repository server is not installed or does not start.
55302	Repository failure: 
55303	The repository object could not be opened. 
55304	The arguments of the repository object could not be read. 
55305	The attribute of the repository object could not be read. 
55306	The related repository object could not be read. 
55307	The related repository objects could not be read. 
55308	The repository object cannot be shown: %1
55309	its viewer declined to open it.
55310	The container of the repository object could not be opened. 
55311	The repository domain could not be refreshed: 
55312	The repository domain could not be cleaned: 
55313	The image of the repository object could not be made. 
55315	The repository session could not open the object. 
55316	The repository domains could not be created. 
55318	No class could be made of the artifact type 
55320	The attribute could not be added: 
55321	The relationship could not be added: 
55322	The constructor arguments could not be read for the class 
55324	The members could not be read for the class 
55325	The artifact types could not be read for the domain 
55327	The repository domain could not be created: 
55328	No repository object answers to 
55329	is missing from the image the repository wrote.
55330	The object id of the repository object could not be read. 
56000	OPEN
56001	DISPLAY
56002	REPEAT
56003	LIMIT
56004	MASTER
56005	Marker
56006	Yes
56007	No
56008	\\
56020	The command failed unexpectedly.
56021	KivoReport
56022	Batch
56023	Report
57000	KIVO_HOME
57001	KIVO_RESOURCE
57002	USER_DATA
57003	SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD
57004	Settings
57050	SuspendAddIns
57100	kivo.ini
57101	../lib/libkivoword.so
57103	kivo.rsc
57104	kivo.log
57105	help
57106	help.ini
57107	Topics
57600	The About box of the shared services could not be shown.
57648	Rewrite every command of the document in the current form?
57649	Repository error
57650	Repository connection error
58001	The help index has no entry for the topic 
58002	The help file does not exist: 
58122	login
58123	Server
58124	Document
60000	Contents
60001	RepeatCommand
60002	LimitCommand
60003	DisplayCommand
60004	OpenCommandOptions
60005	OpenCommand
60006	Generate
60007	EditLink
60008	AdjustLinks
60009	AddCommand
60010	DeleteCommand
60011	GenerateSection
60012	SectionWizard
60013	SectionWizardStart
60014	SectionWizardCommands
60015	SectionWizardSchema
60016	SectionWizardCondition
60017	SectionWizardFinish
60018	ConditionValues
60019	Options
60020	TemplateChooser
60021	Introduction
60022	Templates
60023	Domains
60024	FileSystemDomain
60025	WordDomain
60026	RepositoryDomains
60027	Reports
60028	Links
60029	Settings
60030	Troubleshooting
60032	Glossary
60033	Shortcuts
60034	WhatsNew
60035	Archive
60036	<Unknown>

# About Kivo: the product's version and build, and the installed components with their versions.
[dialog 400]
caption	About Kivo
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	452	300
control	1724	Static	SS_LEFT	12	12	330	16
control	1730	Static	SS_LEFT	12	32	330	16
control	1728	SysListView32	LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_EX_CLIENTEDGE | WS_TABSTOP	12	60	330	226
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	354	12	86	22	OK
control	1015	Button	WS_TABSTOP	354	40	86	22	&Services...
control	9	Button	WS_TABSTOP	354	68	86	22	&Help

# The generation options (the controls below the fourth box are cut off when it opens).
[dialog 412]
caption	Kivo Generator
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	236
control	1638	Button	BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP	12	12	310	16	Process
control	1639	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	36	310	16	Mark changes
control	1640	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	60	310	16	Change log
control	1641	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	84	310	16	Regenerate
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	334	12	74	22	OK
control	2	Button	WS_TABSTOP	334	40	74	22	Cancel
control	9	Button	WS_TABSTOP	334	68	74	22	&Help
control	1642	Static	SS_ETCHEDFRAME	12	116	396	2
control	1643	Static	SS_LEFT	12	128	396	16	The report is written beside the template.
control	1646	Static	SS_LEFT	12	152	396	48
control	1647	Static	SS_LEFT	12	208	396	16

# Which kind of command to add.
[dialog 415]
caption	Add Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	260	180
control	1649	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP	12	12	150	16	&OPEN
control	1204	Button	BS_AUTORADIOBUTTON	12	36	150	16	&DISPLAY
control	1203	Button	BS_AUTORADIOBUTTON	12	60	150	16	&REPEAT
control	1652	Button	BS_AUTORADIOBUTTON	12	84	150	16	&LIMIT
control	1653	Button	BS_AUTORADIOBUTTON	12	108	150	16	O&MIT
control	1654	Button	BS_AUTORADIOBUTTON	12	132	150	16	O&THERWISE
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	174	12	74	22	OK
control	2	Button	WS_TABSTOP	174	40	74	22	Cancel
control	9	Button	WS_TABSTOP	174	68	74	22	&Help

# Whether (and how much of) the command at the selection is removed.
[dialog 426]
caption	Remove Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	368	110
control	1660	Static	SS_LEFT	12	12	260	32	The command's markers are taken out of the document.
control	1661	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP	12	12	260	16	Remove the &markers only
control	1662	Button	BS_AUTORADIOBUTTON	12	36	260	16	Remove the markers with the &region
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	282	12	74	22	OK
control	2	Button	WS_TABSTOP	282	40	74	22	Cancel
control	9	Button	WS_TABSTOP	282	68	74	22	&Help

# The link of the command at the selection and the objects it may point to.
[dialog 431]
caption	Edit Link
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	230
control	-1	Static	SS_LEFT	12	12	80	16	&Link:
control	1688	Edit	ES_AUTOHSCROLL | ES_READONLY | WS_EX_CLIENTEDGE | WS_TABSTOP	96	10	226	20
control	-1	Static	SS_LEFT	12	40	80	16	&Objects:
control	1689	ListBox	LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP	12	60	310	158
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	334	12	74	22	OK
control	2	Button	WS_TABSTOP	334	40	74	22	Cancel
control	9	Button	WS_TABSTOP	334	68	74	22	&Help

# Converting the links of the document, or renaming them by two lists of names.
[dialog 432]
caption	Adjust Links
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	170
control	-1	Static	SS_LEFT	12	12	100	16	&From:
control	1692	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	116	10	206	20
control	-1	Static	SS_LEFT	12	40	100	16	&To:
control	1693	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	116	38	206	20
control	1690	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	72	310	16	&Rename the links by the two lists
control	1691	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	96	310	16	Write a link &report
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	334	12	74	22	OK
control	2	Button	WS_TABSTOP	334	40	74	22	Cancel
control	9	Button	WS_TABSTOP	334	68	74	22	&Help

# The two choices of the section generation.
[dialog 453]
caption	Generate Section
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	340	100
control	1200	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP	12	12	230	16	The &repeated section only
control	1201	Button	BS_AUTORADIOBUTTON	12	36	230	16	The section with its &master
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	254	12	74	22	OK
control	9	Button	WS_TABSTOP	254	40	74	22	&Help
control	2	Button	WS_TABSTOP	254	68	74	22	Cancel

# The template chooser of remote reports: the templates offered (owner-drawn), the button that
# switches to hiding templates and back, and the check box of the HTML report.
[dialog 458]
caption	Templates
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	440	320
control	1712	Static	SS_LEFT	12	10	416	32
control	1030	SysListView32	LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_EX_CLIENTEDGE | WS_TABSTOP	12	46	416	200
control	1723	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	254	300	16	Make an &HTML report
control	1041	Button	WS_TABSTOP	12	284	130	22	&Hide Templates...
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	190	284	74	22	OK
control	2	Button	WS_TABSTOP	272	284	74	22	Cancel
control	9	Button	WS_TABSTOP	354	284	74	22	&Help

# A repository login: the user name, then the password, masked.
[dialog 487]
caption	Login
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	320	112
control	-1	Static	SS_LEFT	12	14	84	16	&User name:
control	1729	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	100	12	208	20
control	-1	Static	SS_LEFT	12	42	84	16	&Password:
control	1728	Edit	ES_AUTOHSCROLL | ES_PASSWORD | WS_EX_CLIENTEDGE | WS_TABSTOP	100	40	208	20
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	152	78	74	22	OK
control	2	Button	WS_TABSTOP	234	78	74	22	Cancel

# The picture shown while the add-in starts; the window takes the picture's size.
[dialog 492]
caption	Kivo
style	WS_POPUP | WS_BORDER
size	400	240
control	1729	Static	SS_BITMAP	0	0	400	240

# The OPEN command: the domains with the classes an OPEN may use, the command's name and one row
# per constructor argument. The prompt layouts hide the left column and the name, and move the
# grid and the buttons left by the distance between the grid and the tree.
[dialog 408]
caption	OPEN Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	746	320
control	1646	Static	SS_LEFT	12	12	180	16	&Classes:
control	1626	SysTreeView32	TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP | WS_EX_CLIENTEDGE | WS_TABSTOP	12	30	180	276
control	1647	Static	SS_LEFT	204	12	60	16	&Name:
control	1665	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	268	10	376	20
control	1657	Button	BS_AUTOCHECKBOX | WS_TABSTOP	204	38	440	16	&Show whether each value is typed or taken from the tree
control	1637	Static	SS_LEFT	204	70	440	16	&Arguments:
control	1681	Static	SS_LEFT | ~WS_VISIBLE	204	70	440	16
control	1030	SysListView32	LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER | WS_EX_CLIENTEDGE | WS_TABSTOP	204	96	440	210
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	660	12	74	22	OK
control	2	Button	WS_TABSTOP	660	40	74	22	Cancel
control	9	Button	WS_TABSTOP	660	68	74	22	&Help

# Whether an argument that may name either is given a file or a folder.
[dialog 513]
caption	File or Folder
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	260	80
control	-1	Static	SS_LEFT	12	12	236	16	Choose a file or a folder?
control	1749	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	12	40	74	22	&File
control	1750	Button	WS_TABSTOP	94	40	74	22	F&older
control	2	Button	WS_TABSTOP	176	40	74	22	Cancel

# The user's options: the pages of the two tabs are placed over the frame 1734.
[dialog 500]
caption	Kivo Options
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	470	330
control	1800	SysTabControl32	WS_TABSTOP	8	8	454	276
control	1734	Static	SS_ETCHEDFRAME	16	36	438	240
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	222	296	74	22	OK
control	2	Button	WS_TABSTOP	304	296	74	22	Cancel
control	1004	Button	WS_TABSTOP	386	296	74	22	&Help

# The folders page: the documents folder (double-click to browse) and the template folders.
[dialog 501]
caption	Folders
style	WS_CHILD
size	430	230
control	-1	Static	SS_LEFT	8	8	300	16	&Documents folder:
control	1839	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	8	26	414	20
control	-1	Static	SS_LEFT	8	56	330	16	&Template folders, searched in this order:
control	1803	SysListView32	LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_EX_CLIENTEDGE | WS_TABSTOP	8	74	330	148
control	1801	Button	WS_TABSTOP	348	74	74	22	&Add...
control	1609	Button	WS_TABSTOP	348	102	74	22	&Remove
control	1804	Button	WS_TABSTOP	348	130	74	22	&Up
control	1805	Button	WS_TABSTOP	348	158	74	22	Do&wn

# The general page: the report suffixes, the recursion limit and two switches of REPEATs.
[dialog 503]
caption	General
style	WS_CHILD
size	430	230
control	-1	Static	SS_LEFT	8	10	200	16	&Report suffix:
control	1836	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	212	8	120	20
control	-1	Static	SS_LEFT	8	38	200	16	&Maximum recursion level:
control	1838	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	212	36	60	20
control	-1	Static	SS_LEFT	8	66	200	16	&Generation suffix:
control	1835	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	212	64	120	20
control	1832	Button	BS_AUTOCHECKBOX | WS_TABSTOP	8	100	414	16	Keep the &paragraph mark after each repeated region
control	1831	Button	BS_AUTOCHECKBOX | WS_TABSTOP	8	124	414	16	&Indent each level of a recursive REPEAT

# A DISPLAY command: the attribute in the schema tree, then how its value is shown. The group
# shown (texts or pictures) is moved onto the frame 1623; the companion group below it shows only
# on the companion templates, and the dialog ends at the bottom of 1623 or 1624.
[dialog 404]
caption	DISPLAY Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	530	420
control	1608	SysTreeView32	TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	12	220	236
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	444	12	74	22	OK
control	2	Button	WS_TABSTOP	444	40	74	22	Cancel
control	9	Button	WS_TABSTOP	444	68	74	22	&Help
control	1623	Static	~WS_VISIBLE	244	12	190	244
control	1610	Button	BS_GROUPBOX	244	12	190	236	Text
control	1601	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP	254	32	170	16	&As is
control	1602	Button	BS_AUTORADIOBUTTON	254	52	170	16	&Capitalised
control	1603	Button	BS_AUTORADIOBUTTON	254	72	170	16	&Upper case
control	1604	Button	BS_AUTORADIOBUTTON	254	92	170	16	&Lower case
control	1605	Button	BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP	254	124	170	16	&Punctuation as blanks
control	1606	Button	BS_AUTOCHECKBOX | WS_TABSTOP	254	148	170	16	Collapse &spaces
control	1710	Button	BS_AUTOCHECKBOX | WS_TABSTOP | ~WS_VISIBLE	254	180	170	16	Lin&k to the object
control	1612	Button	BS_GROUPBOX | ~WS_VISIBLE	12	430	150	236	Picture
control	1613	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | ~WS_VISIBLE	22	450	130	16	&As it is
control	1614	Button	BS_AUTORADIOBUTTON | ~WS_VISIBLE	22	470	130	16	&Scaled
control	1620	Static	SS_LEFT | ~WS_VISIBLE	22	502	60	16	&Width:
control	1616	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP | WS_GROUP | ~WS_VISIBLE	86	500	66	20
control	1621	Static	SS_LEFT | ~WS_VISIBLE	22	530	60	16	H&eight:
control	1618	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP | ~WS_VISIBLE	86	528	66	20
control	1624	Static	~WS_VISIBLE	12	256	382	144
control	1738	Button	BS_GROUPBOX | ~WS_VISIBLE	12	256	382	136	Link
control	1200	Button	BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | ~WS_VISIBLE	22	276	170	16	&No link
control	1202	Button	BS_AUTORADIOBUTTON | ~WS_VISIBLE	22	296	170	16	Link to the &object
control	1201	Button	BS_AUTORADIOBUTTON | ~WS_VISIBLE	22	316	170	16	Link with a &text
control	1740	Button	BS_AUTORADIOBUTTON | ~WS_VISIBLE	22	336	170	16	Link with &options
control	1743	Button	BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | ~WS_VISIBLE	204	276	180	16	Option &8
control	1741	Button	BS_AUTOCHECKBOX | WS_TABSTOP | ~WS_VISIBLE	204	296	180	16	Option 1&6
control	1742	Button	BS_AUTOCHECKBOX | WS_TABSTOP | ~WS_VISIBLE	204	316	180	16	Option &32
control	1744	Button	BS_AUTOCHECKBOX | WS_TABSTOP | ~WS_VISIBLE	204	336	180	16	Option 6&4
control	1745	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP | ~WS_VISIBLE	22	362	362	20

# The progress window: no close box, so only its Cancel button (or Escape) cancels.
[dialog 1500]
caption	Kivo
style	WS_POPUP | WS_CAPTION
size	300	96
control	1694	Edit	ES_READONLY | ES_AUTOHSCROLL	8	8	284	20
control	1693	msctls_progress32	0	8	36	284	16
control	1501	Button	BS_DEFPUSHBUTTON | WS_TABSTOP	118	62	63	22	Cancel

# The Getting Started wizard's pages. OK goes on and Cancel goes back; command 1100 ends the
# wizard from any page.
[dialog 1502]
caption	Getting Started
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	220
control	1748	Static	SS_LEFT	12	12	396	150
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	252	186	74	22	&Next >
control	2	Button	WS_TABSTOP	334	186	74	22	Cancel

[dialog 1503]
caption	Getting Started
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	260
control	-1	Static	SS_LEFT	12	12	396	16	&Templates:
control	1705	ListBox	LBS_NOTIFY | WS_VSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	12	32	396	180
control	2	Button	WS_TABSTOP	170	226	74	22	< &Back
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	252	226	74	22	&Next >
control	1100	Button	WS_TABSTOP	334	226	74	22	Cancel
[dialog 1504]
caption	Getting Started
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	150
control	-1	Static	SS_LEFT	12	12	396	32	Your copy of the template is saved as:
control	1706	Edit	ES_AUTOHSCROLL | ES_READONLY | WS_EX_CLIENTEDGE | WS_TABSTOP	12	48	314	20
control	1041	Button	WS_TABSTOP	334	47	74	22	&Browse...
control	2	Button	WS_TABSTOP	170	116	74	22	< &Back
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	252	116	74	22	&Next >
control	1100	Button	WS_TABSTOP	334	116	74	22	Cancel
[dialog 1505]
caption	Getting Started
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	420	220
control	1747	Static	SS_LEFT	12	12	396	150
control	2	Button	WS_TABSTOP	170	186	74	22	< &Back
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	252	186	74	22	&Finish
control	1100	Button	WS_TABSTOP	334	186	74	22	Cancel
# The grids' row menu: the first pop-up for a row, the second for an empty grid (or its one
# unset row).
[menu 433]
popup	Row
item	4000	&Insert a row
item	4001	&Delete the row
end
popup	Empty
item	4000	&Insert a row
end

# The Section Wizard's choice of one name: a prompt above the list of names. Tab leaves the
# list for Cancel, so that leaving it withdraws the choice; OK is the default button.
[dialog 1507]
caption	Choose
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	360	220
control	1704	Static	SS_LEFT	12	12	250	32
control	1703	ListBox	LBS_NOTIFY | WS_VSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	12	48	250	160
control	2	Button	WS_TABSTOP	274	40	74	22	Cancel
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	274	12	74	22	OK

# The values of a condition's prompted comparisons, asked before a generation.
[dialog 1508]
caption	Condition Values
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	560	240
control	1736	Static	SS_LEFT	12	12	450	16
control	1735	SysListView32	LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	36	450	192
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	474	12	74	22	OK
control	2	Button	WS_TABSTOP	474	40	74	22	Cancel
control	9	Button	WS_TABSTOP	474	68	74	22	&Help
# A REPEAT command: the objects to repeat (a relationship path from an open object), their
# class and name; below, shown by the conditions box, the conditions, the sort keys and the
# recursion. Button 10 shows only while the recursion is edited.
[dialog 427]
caption	REPEAT Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	676	548
control	1732	Static	SS_LEFT	12	8	300	16	Select objects to REPEAT
control	1663	SysTreeView32	TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	28	300	180
control	-1	Static	SS_LEFT	324	28	200	16	&Class:
control	1664	ComboBox	CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP	324	46	200	160
control	1647	Static	SS_LEFT	324	76	200	16	&Name:
control	1665	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	324	94	200	20
control	1657	Button	BS_AUTOCHECKBOX | WS_TABSTOP	324	126	260	16	Con&ditions, sort order, recursion
control	1710	Button	BS_AUTOCHECKBOX | WS_TABSTOP	324	150	260	16	Repeat as a &Q command
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	590	8	74	22	&OK
control	2	Button	WS_TABSTOP	590	36	74	22	Cancel
control	9	Button	WS_TABSTOP	590	64	74	22	&Help
control	10	Button	WS_TABSTOP | ~WS_VISIBLE	590	92	74	22	&Remove
control	1672	Static	SS_LEFT	12	222	120	16	Co&nditions
control	1695	Static	SS_LEFT	140	222	80	16	joined by
control	1686	ComboBox	CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP	222	218	80	80
control	1666	SysListView32	LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	242	652	112
control	1673	Static	SS_LEFT	12	364	120	16	&Sort by
control	1680	Button	BS_AUTOCHECKBOX | WS_TABSTOP	450	362	214	16	&Unique objects only
control	1669	SysListView32	LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	384	652	112
control	1733	Static	SS_LEFT	12	504	120	16	&Recursion
control	1731	Edit	ES_AUTOHSCROLL | ES_READONLY | WS_EX_CLIENTEDGE | WS_TABSTOP	12	522	570	20
control	1042	Button	WS_TABSTOP	590	520	74	22	Add
# The LIMIT command: the source and path, the class and name, and the condition part below,
# which the dialog shows or hides.
[dialog 429]
caption	LIMIT Command
style	WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
size	620	470
control	-1	Static	SS_LEFT	12	10	300	16	&Source and path:
control	1663	SysTreeView32	TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	28	300	200
control	-1	Static	SS_LEFT	324	10	190	16	C&lass:
control	1664	ComboBox	CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP	324	28	190	120
control	-1	Static	SS_LEFT	324	62	190	16	&Name:
control	1665	Edit	ES_AUTOHSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	324	80	190	20
control	1657	Button	BS_AUTOCHECKBOX | WS_TABSTOP	12	240	190	16	&Conditions
control	1672	Static	SS_LEFT	12	268	160	16	Join the rows &with:
control	1686	ComboBox	CBS_DROPDOWNLIST | WS_TABSTOP	176	266	80	60
control	1695	Static	SS_LEFT	268	268	340	16	Right-click a row to insert or delete one.
control	1666	SysListView32	LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	12	292	596	166
control	1	Button	BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP	534	12	74	22	OK
control	2	Button	WS_TABSTOP	534	40	74	22	Cancel
control	9	Button	WS_TABSTOP	534	68	74	22	&Help

# The Section Wizard's window: its title, the prompts and tooltips of its commands, the message
# for a document that is no template, its menu (the first pop-up is the tree's menu for an item,
# the third its menu for the empty part), its toolbar and its keys.
[strings]
131	Section Wizard
4008	Read the template's commands again\nReload
4009	Show the problems found in the template's commands\nShow problems
4013	Write the outline of the commands into a new document\nExport
4015	Show the help on the selected command\nHelp
4016	Expand every command of the tree\nExpand all
32000	Insert an OPEN command\nInsert OPEN
32001	Insert a DISPLAY command at the selected command\nInsert DISPLAY
32002	Insert a REPEAT command at the selected command\nInsert REPEAT
32003	Insert a LIMIT command at the selected command\nInsert LIMIT
32004	Insert an OMIT region around the selected REPEAT\nInsert OMIT
32005	Insert an OTHERWISE region after the selected REPEAT\nInsert OTHERWISE
32010	Change the selected command\nModify
32011	Delete the selected command\nDelete
32835	Use the chosen schema entry\nUse entry
32839	Select the command in the document\nShow in document
32841	Go up to the enclosing command\nUp one level
40463	The Section Wizard works on Kivo templates only; this document is no template, or it is a generated report.
57664	Show the program's version and components\nAbout

[menu 131]
popup	&Command
item	32001	Insert &DISPLAY
item	32002	Insert &REPEAT
item	32003	Insert &LIMIT
item	32004	Insert O&MIT
item	32005	Insert O&THERWISE
separator
item	32010	&Modify...
item	32011	De&lete
separator
item	32839	&Show in Document
item	32841	&Up One Level
end
popup	&View
item	4016	&Expand All
item	4008	&Reload
item	4009	Show &Problems...
end
popup	&Template
item	32000	Insert &OPEN
separator
item	4013	E&xport...
end
popup	&Help
item	4015	&Help on the Command
separator
item	57664	&About Kivo...
end

[toolbar 131]
size	16	15
button	32000
button	32001
button	32002
button	32003
button	32004
button	32005
separator
button	32010
button	32011
separator
button	4008
button	4016
button	4013
separator
button	4015

[accelerators 131]
Ctrl+O	32000
Insert	32001
Ctrl+R	32002
Ctrl+L	32003
Delete	32011
F5	4008
Ctrl+E	4013
F1	4015

# The Section Wizard's three panes: the template's commands as a tree, the schema list, and a
# free text area. Each view fits its control to its own size.
[dialog 136]
style	WS_CHILD
size	300	400
control	1663	SysTreeView32	TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	5	5	290	390

[dialog 137]
style	WS_CHILD
size	200	400
control	1030	SysListView32	LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_EX_CLIENTEDGE | WS_TABSTOP	0	5	200	390

[dialog 139]
style	WS_CHILD
size	500	100
control	1008	Edit	ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_EX_CLIENTEDGE | WS_TABSTOP	5	5	490	90

[end]
